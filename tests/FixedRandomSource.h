#pragma once

#include "office/RandomSource.h"

#include <atomic>

// Draws the same amount every time and counts the draws.
class FixedRandomSource final : public RandomSource {
public:
    explicit FixedRandomSource(int value)
        : value(value)
    {}

    int between(int, int) override
    {
        ++drawCount;
        return value;
    }

    int draws() const
    {
        return drawCount;
    }

private:
    const int value;
    std::atomic<int> drawCount = 0;
};
