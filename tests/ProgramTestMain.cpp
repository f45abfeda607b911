#include "ui/Application.h"
#include "ui/EventQueue.h"

#include <gtest/gtest.h>

#include <thread>

// The program's tests need the one Application of the process before any
// window, as the program has it.
int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    EventQueue applicationQueue;
    Application application(applicationQueue);
    // A sanitizer starts a thread of its own with the first thread the process
    // makes; one made and joined now keeps later thread counts comparable.
    std::thread([] {}).join();
    return RUN_ALL_TESTS();
}
