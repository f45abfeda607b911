#pragma once

#include <cstddef>
#include <vector>

// A set of measured values in one unit, summarised by order statistics. The
// p99 of fewer than a hundred values is close to their maximum.
class Samples {
public:
    void add(double value);
    void reserve(std::size_t count);

    std::size_t count() const;
    double median() const;
    // The value below which the given fraction of the samples lie, with the
    // nearest-rank rule.
    double percentile(double fraction) const;
    double p99() const;
    double max() const;
    double sum() const;

private:
    std::vector<double> sorted() const;

    std::vector<double> values;
};
