#pragma once

#include "Samples.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

// A spare thread that sleeps for a short fixed time over and over while the
// office runs, keeping each overshoot with the moment it ended: when a
// developer's sleep overshoots, it shows whether every sleeping thread on the
// machine did so at that moment. Only its own thread writes the record until
// stop() has joined it.
class SleepWitness {
public:
    explicit SleepWitness(std::chrono::milliseconds period);
    ~SleepWitness();
    SleepWitness(const SleepWitness&) = delete;
    SleepWitness& operator=(const SleepWitness&) = delete;

    void stop();

    // Valid once stopped.
    Samples overshoots() const;
    // The largest overshoot of a sleep that ended within span of the moment.
    double worstNear(std::int64_t moment, std::int64_t span) const;

private:
    struct Wake {
        std::int64_t end;
        double overshoot;
    };

    std::chrono::milliseconds period;
    std::atomic<bool> stopping{false};
    std::vector<Wake> wakes;
    std::thread thread;
};
