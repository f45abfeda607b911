#pragma once

#include <chrono>
#include <memory>

class Program;

// Waits until every developer has gone home and every worker thread has
// ended, then destroys the program and its window. A program whose workers
// do not end in time is left in place for them, and the test fails.
void destroyOnceEveryoneWentHome(std::unique_ptr<Program>& program, int threadsBefore,
                                 std::chrono::milliseconds timeout);
