#pragma once

// Whole numbers drawn uniformly from an inclusive range; safe to call from
// several threads at once.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Both bounds are included, whichever of them is given first.
    virtual int between(int first, int second) = 0;
};
