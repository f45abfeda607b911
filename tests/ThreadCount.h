#pragma once

#include <chrono>

// The threads of this process, as /proc/self/task lists them.
int runningThreadCount();

// Waits until the process runs exactly count threads; false once the timeout
// has passed.
bool waitForThreadCount(int count, std::chrono::milliseconds timeout);
