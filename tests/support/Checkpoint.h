#pragma once

#include "EventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

// A place where a worker thread stops until the test lets it go on, so that a
// test can act while the worker is exactly there. The mutex guards both flags.
class Checkpoint {
public:
    // The description says where the worker stops, for failure messages.
    explicit Checkpoint(std::string description);

    // On the worker: says it is here and waits for the release; returns at
    // once when the release came first.
    void arrive();
    // On the test: waits until a worker has arrived.
    ::testing::AssertionResult waitUntilReached(std::chrono::milliseconds timeout = EventLog::defaultTimeout) const;
    void release();

private:
    const std::string description;
    mutable std::mutex stateMutex;
    mutable std::condition_variable stateChanged;
    bool reached = false;
    bool released = false;
};
