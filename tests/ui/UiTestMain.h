#pragma once

#include "ui/Application.h"
#include "ui/EventQueue.h"

#include <QTest>

// Runs one Qt Test class in a process whose application object is the
// program's own, so quit requests and posted events behave as in the program.
// The test class gets the one event queue that the application posts into.
template <typename TestClass>
int runUiTest(int argc, char** argv)
{
    EventQueue queue;
    Application application(queue);
    TestClass test(queue);
    return QTest::qExec(&test, argc, argv);
}
