#include "ui/Application.h"
#include "ui/EventQueue.h"

#include <gtest/gtest.h>

// The program's tests need the one Application of the process before any
// window, as the program has it.
int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    EventQueue applicationQueue;
    Application application(argc, argv, applicationQueue);
    return RUN_ALL_TESTS();
}
