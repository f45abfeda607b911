/*
 * Provides the Sleeper that really blocks the thread calling it.
 */
#pragma once

#include "office/Sleeper.h"

// Sleeps with std::this_thread::sleep_for.
class ThreadSleeper final : public Sleeper {
public:
    void sleepFor(std::chrono::milliseconds duration) override;
};
