/*
 * Lets two threads meet through two flags that are set once and never cleared. After the release,
 * later arrivals pass straight through.
 */
#include "Checkpoint.h"

#include <utility>

Checkpoint::Checkpoint(std::string description)
    : description(std::move(description))
{}

void Checkpoint::arrive()
{
    std::unique_lock lock(stateMutex);
    reached = true;
    // Worker and test wait on the same condition variable, for different flags, so everyone is
    // woken and checks his own.
    stateChanged.notify_all();
    stateChanged.wait(lock, [this] { return released; });
}

::testing::AssertionResult Checkpoint::waitUntilReached(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(stateMutex);
    if (stateChanged.wait_for(lock, timeout, [this] { return reached; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "gave up after " << timeout.count() << " ms waiting for " << description;
}

void Checkpoint::release()
{
    {
        std::scoped_lock lock(stateMutex);
        released = true;
    }
    stateChanged.notify_all();
}
