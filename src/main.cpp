#include "Program.h"
#include "office/SharedRandomSource.h"
#include "office/ThreadSleeper.h"
#include "ui/Application.h"
#include "ui/EventQueue.h"

#include <cstdlib>

int main()
{
    EventQueue queue;
    Application application(queue);
    ThreadSleeper sleeper;
    SharedRandomSource random;
    // Workers may still be at the machine when the user ends the program: the
    // process goes at once, destroying nothing they use.
    Program program(queue, sleeper, random, [](int status) { std::_Exit(status); });

    program.setApplicationTitle();
    program.createMainWindow();
    program.createMenus();
    program.createStatusLines();
    program.createButton();
    program.createMachine();
    program.createDevelopers();
    program.startWorkerThreads();
    program.runEventLoop();
}
