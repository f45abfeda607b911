#include "HandOverBench.h"

#include "Program.h"
#include "office/SharedRandomSource.h"
#include "office/ThreadSleeper.h"
#include "ui/Application.h"
#include "ui/EventQueue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Builds the program's window with the program's own start-up steps up to the
// board, with no office, and measures the hand-over in it. An optional
// argument sets the number of latency samples.
int main(int argc, char* argv[])
{
    EventQueue queue;
    Application application(queue);
    ThreadSleeper sleeper;
    SharedRandomSource random;
    Program program(queue, sleeper, random, [](int status) { std::_Exit(status); });
    program.setApplicationTitle();
    program.createMainWindow();
    program.createMenus();
    program.createStatusLines();
    program.createButton();

    HandOverBench::Settings settings;
    if (argc > 1)
        settings.latencySamples = std::stoi(argv[1]);
    HandOverBench bench(*program.AppWindow, *program.board, queue, settings);
    bench.run();
    bench.report();
    std::fflush(stdout);
    // The window and the board stay as the program leaves them: it too ends
    // without destroying them.
    std::_Exit(0);
}
