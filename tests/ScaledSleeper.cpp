/*
 * Blocks the calling thread for the requested milliseconds divided by divisor, rounded down.
 */
#include "ScaledSleeper.h"

#include <thread>

ScaledSleeper::ScaledSleeper(int divisor)
    : divisor(divisor)
{}

void ScaledSleeper::sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration / divisor);
}
