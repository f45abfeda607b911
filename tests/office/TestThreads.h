#pragma once

#include "EventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// The threads a test starts, which it waits for with a deadline. The mutex
// guards the count of finished threads.
class TestThreads {
public:
    TestThreads() = default;
    // Joins every thread; a test first makes sure they can finish.
    ~TestThreads();

    TestThreads(const TestThreads&) = delete;
    TestThreads& operator=(const TestThreads&) = delete;

    std::thread::id start(std::function<void()> work);
    ::testing::AssertionResult waitUntilFinished(std::string_view what,
                                                 std::chrono::milliseconds timeout = EventLog::defaultTimeout);
    void joinAll();

private:
    std::vector<std::thread> threads;
    std::mutex finishedMutex;
    std::condition_variable finishedChanged;
    std::size_t finished = 0;
};
