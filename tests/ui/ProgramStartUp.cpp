/*
 * Runs the program's start-up calls in a fixed order, in two halves, so that a test can act
 * between them.
 */
#include "ProgramStartUp.h"

#include "Program.h"

void ProgramStartUp::createWindowAndBoard(Program& program)
{
    program.setApplicationTitle();
    program.createMainWindow();
    program.createMenus();
    program.createStatusLines();
    program.createButton();
}

void ProgramStartUp::staffAndStartWorkers(Program& program, const std::function<void()>& beforeThreads)
{
    program.createMachine();
    program.createDevelopers();
    // Calling an empty std::function would throw.
    if (beforeThreads)
        beforeThreads();
    program.startWorkerThreads();
}
