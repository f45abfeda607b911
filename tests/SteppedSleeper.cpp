/*
 * Records each thread's sleeps and parks those the rule picks. Workers and the waiting test share
 * one condition variable, so changes to the records notify all, and each waiter rechecks its own
 * condition.
 */
#include "SteppedSleeper.h"

void SteppedSleeper::sleepFor(std::chrono::milliseconds duration)
{
    std::unique_lock lock(mutex);
    // Map entries stay in place when other threads add theirs, so the reference survives the wait.
    Worker& worker = recorded[std::this_thread::get_id()];
    worker.sleeps.push_back(duration);
    if (!open && holdRule(worker.sleeps)) {
        worker.held = true;
        // Lets waitUntil see the held worker once the wait below releases the mutex.
        changed.notify_all();
        changed.wait(lock, [&worker] { return !worker.held; });
    }
    changed.notify_all();
}

void SteppedSleeper::holdWhen(HoldRule rule)
{
    std::scoped_lock lock(mutex);
    holdRule = std::move(rule);
}

void SteppedSleeper::wake(std::thread::id thread)
{
    std::scoped_lock lock(mutex);
    recorded[thread].held = false;
    changed.notify_all();
}

void SteppedSleeper::openAll()
{
    std::scoped_lock lock(mutex);
    open = true;
    for (auto& [thread, worker] : recorded)
        worker.held = false;
    changed.notify_all();
}

bool SteppedSleeper::waitUntil(const std::function<bool(const Workers&)>& condition, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return condition(recorded); });
}

SteppedSleeper::Workers SteppedSleeper::workers() const
{
    std::scoped_lock lock(mutex);
    return recorded;
}
