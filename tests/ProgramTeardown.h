#pragma once

#include <chrono>
#include <functional>
#include <memory>

class Program;

// Ends the working day of a program that a test has built, whatever the test
// left it at, as the program does: ShutDown tells every developer to go home
// and detaches the worker threads still attached, so that no handle is left
// joinable. Then waits until everyoneHome() holds. False, with the test
// failed, when it does not in time: everything the workers use must then be
// left in place for them.
bool endTheDay(Program& program, const std::function<bool()>& everyoneHome, std::chrono::milliseconds timeout);

// Ends the day as above, until every line shows its developer gone home, and
// waits until the process runs threadsBefore threads again; then destroys the
// program and its window, or leaves them to workers that did not end.
void destroyOnceEveryoneWentHome(std::unique_ptr<Program>& program, int threadsBefore,
                                 std::chrono::milliseconds timeout);
