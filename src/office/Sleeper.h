#pragma once

#include <chrono>

// Puts the calling thread to sleep. The program sleeps for real; tests use
// their own to decide when a developer wakes up.
class Sleeper {
public:
    virtual ~Sleeper() = default;

    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};
