#pragma once

#include <functional>

class Program;

// The program's own start-up steps in the order main takes them, for tests
// that build the program and look at it between two steps.
namespace ProgramStartUp {

// The title, the window, its menus, the status lines and the button.
void createWindowAndBoard(Program& program);

// The machine, the developers and their worker threads; beforeThreads runs
// just before the first thread starts.
void staffAndStartWorkers(Program& program, const std::function<void()>& beforeThreads = {});

} // namespace ProgramStartUp
