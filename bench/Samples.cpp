/*
 * Keeps measured values in arrival order and derives median, p99 and maximum through percentile(),
 * which sorts a fresh copy on each call, so adding and querying can be mixed freely.
 */
#include "Samples.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void Samples::add(double value)
{
    values.push_back(value);
}

void Samples::reserve(std::size_t count)
{
    values.reserve(count);
}

std::size_t Samples::count() const
{
    return values.size();
}

double Samples::median() const
{
    return percentile(0.5);
}

double Samples::percentile(double fraction) const
{
    // NaN marks an empty set, so it can't be mistaken for a measured zero.
    if (values.empty())
        return std::nan("");
    const std::vector<double> ordered = sorted();
    // With 150 values and 0.99, ceil(148.5) is 149, so index 148 is returned; the clamp keeps a
    // fraction of 0 on the first value.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(ordered.size())));
    return ordered[std::clamp<std::size_t>(rank, 1, ordered.size()) - 1];
}

double Samples::p99() const
{
    return percentile(0.99);
}

double Samples::max() const
{
    return percentile(1.0);
}

double Samples::sum() const
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

std::vector<double> Samples::sorted() const
{
    std::vector<double> ordered = values;
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}
