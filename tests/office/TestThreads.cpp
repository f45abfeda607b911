/*
 * Runs each piece of work on its own thread and counts it as finished once the work returns, which
 * is what a waiting test watches. The list of threads is not under the mutex, so start,
 * waitUntilFinished and joinAll belong to one thread.
 */
#include "TestThreads.h"

TestThreads::~TestThreads()
{
    joinAll();
}

std::thread::id TestThreads::start(std::function<void()> work)
{
    threads.emplace_back([this, work = std::move(work)] {
        work();
        {
            std::scoped_lock lock(finishedMutex);
            ++finished;
        }
        finishedChanged.notify_all();
    });
    return threads.back().get_id();
}

::testing::AssertionResult TestThreads::waitUntilFinished(std::string_view what, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(finishedMutex);
    // Joined threads stay in the list, so its size remains the total the count has to reach.
    if (finishedChanged.wait_for(lock, timeout, [this] { return finished == threads.size(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "gave up after " << timeout.count() << " ms waiting for " << what << ": "
                                         << threads.size() - finished << " of " << threads.size()
                                         << " threads still running";
}

void TestThreads::joinAll()
{
    // The joinable check lets the destructor run after a test has already called joinAll.
    for (std::thread& thread : threads)
        if (thread.joinable())
            thread.join();
}
