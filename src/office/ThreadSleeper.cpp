/*
 * Blocks the calling thread for at least the given duration.
 */
#include "office/ThreadSleeper.h"

#include <thread>

void ThreadSleeper::sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}
