#pragma once

#include "office/Sleeper.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// A sleep the test controls. Every sleep is recorded for its thread; a sleep
// that the hold rule picks waits until the test wakes that thread (or opens
// every sleep), the others return at once. The mutex guards all of it.
class SteppedSleeper final : public Sleeper {
public:
    struct Worker {
        // Every sleep the thread asked for, the current or latest one last.
        std::vector<std::chrono::milliseconds> sleeps;
        // Waiting in his latest sleep for the test to wake him.
        bool held = false;
    };
    using Workers = std::map<std::thread::id, Worker>;
    // Given a thread's sleeps so far, the new one last: does it wait?
    using HoldRule = std::function<bool(const std::vector<std::chrono::milliseconds>& sleeps)>;

    void sleepFor(std::chrono::milliseconds duration) override;

    // Takes effect for the sleeps that begin afterwards; by default every
    // sleep waits.
    void holdWhen(HoldRule rule);
    void wake(std::thread::id thread);
    // Ends every held sleep; no later sleep waits.
    void openAll();

    // Waits until the condition holds for the recorded threads; false once the
    // timeout has passed. The condition runs under the sleeper's lock.
    bool waitUntil(const std::function<bool(const Workers&)>& condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    Workers workers() const;

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    Workers recorded;
    HoldRule holdRule = [](const auto&) { return true; };
    bool open = false;
};
