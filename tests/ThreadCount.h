#pragma once

#include <chrono>
#include <functional>

// The threads of this process, as /proc/self/task lists them.
int runningThreadCount();

// Waits until the process runs exactly count threads; false once the timeout
// has passed.
bool waitForThreadCount(int count, std::chrono::milliseconds timeout);

// Waits until the condition holds, running whileWaiting between two looks;
// false once the timeout has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               const std::function<void()>& whileWaiting = {});
