#pragma once

#include "office/Sleeper.h"

// Sleeps for real, for a fixed fraction of each requested time, so that a
// whole working day passes in seconds with the office's own timing.
class ScaledSleeper final : public Sleeper {
public:
    explicit ScaledSleeper(int divisor);

    void sleepFor(std::chrono::milliseconds duration) override;

private:
    int divisor;
};
