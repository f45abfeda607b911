/*
 * Lets threads draw one at a time from the shared generator.
 */
#include "office/SharedRandomSource.h"

#include <algorithm>

int SharedRandomSource::between(int first, int second)
{
    // The distribution requires its lower bound first.
    std::uniform_int_distribution<int> distribution(std::min(first, second), std::max(first, second));
    std::scoped_lock lock(generatorMutex);
    return distribution(generator);
}
