/*
 * Wraps another sleeper and logs each call's thread, start, end and requested duration.
 */
#include "TimedSleeper.h"

#include "BenchClock.h"

TimedSleeper::TimedSleeper(Sleeper& inner)
    : inner(inner)
{
    recorded.reserve(100'000);
}

void TimedSleeper::sleepFor(std::chrono::milliseconds duration)
{
    const std::int64_t start = BenchClock::now();
    inner.sleepFor(duration);
    const std::int64_t end = BenchClock::now();
    // Locked only after the end is timed, so waiting for the lock does not lengthen the recorded
    // sleep.
    std::scoped_lock lock(sleepsMutex);
    recorded.push_back({std::this_thread::get_id(), start, end, duration});
}

std::vector<TimedSleeper::Sleep> TimedSleeper::sleeps() const
{
    std::scoped_lock lock(sleepsMutex);
    return recorded;
}
