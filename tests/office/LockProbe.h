#pragma once

#include "EventLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

// Looks at a mutex from outside. isHeld asks a thread of the probe's own to
// try the lock, so it may be called by the holder himself, where try_lock
// would be undefined. probeMutex guards the request and its answer.
class LockProbe {
public:
    LockProbe();
    ~LockProbe();

    LockProbe(const LockProbe&) = delete;
    LockProbe& operator=(const LockProbe&) = delete;

    // True when some thread other than the probe's holds the mutex.
    bool isHeld(std::mutex& mutex);

    // True when a thread is blocked in lock() on the mutex. It reads glibc's
    // lock word, which is 2 once a thread waits; it also stays 2 while a
    // thread that had to wait holds the lock, so a test asks only while the
    // holder took the lock without waiting.
    static bool hasWaiter(std::mutex& mutex);
    // Waits until a thread is blocked on the mutex; the failure names who.
    static ::testing::AssertionResult waitForWaiter(std::mutex& mutex, std::string_view who,
                                                    std::chrono::milliseconds timeout = EventLog::defaultTimeout);

private:
    void answerRequests();

    std::mutex callerMutex;
    std::mutex probeMutex;
    std::condition_variable probeChanged;
    std::mutex* requested = nullptr;
    bool answered = false;
    bool held = false;
    bool stopping = false;
    std::thread prober;
};
