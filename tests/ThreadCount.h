#pragma once

#include <gtest/gtest.h>

#include <chrono>

// The threads of this process, as /proc/self/task lists them.
int runningThreadCount();

// Waits until the process runs exactly count threads; the failure says how
// many it ran.
::testing::AssertionResult waitForThreadCount(int count, std::chrono::milliseconds timeout);
