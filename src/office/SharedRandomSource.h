#pragma once

#include "office/RandomSource.h"

#include <mutex>
#include <random>

// One generator for the whole office. It is never seeded, so every run draws
// the same sequence; which developer gets which number depends on the order
// in which they draw. The mutex guards the generator.
class SharedRandomSource final : public RandomSource {
public:
    int between(int first, int second) override;

private:
    std::mutex generatorMutex;
    std::mt19937 generator;
};
