/*
 * Lends a second thread to ask whether a mutex is held. isHeld places a pointer in a shared slot,
 * wakes the prober thread and sleeps until answerRequests has written the answer back. One
 * condition variable carries requests, answers and the stop signal, so each wait has its own
 * predicate.
 */
#include "LockProbe.h"

#include "WaitUntil.h"

#include <pthread.h>

#include <string>

LockProbe::LockProbe()
    : prober([this] { answerRequests(); })
{}

LockProbe::~LockProbe()
{
    {
        std::scoped_lock lock(probeMutex);
        stopping = true;
    }
    probeChanged.notify_all();
    prober.join();
}

bool LockProbe::isHeld(std::mutex& mutex)
{
    // One question at a time: the probe has a single request slot.
    std::scoped_lock caller(callerMutex);
    std::unique_lock lock(probeMutex);
    requested = &mutex;
    answered = false;
    probeChanged.notify_all();
    probeChanged.wait(lock, [this] { return answered; });
    return held;
}

void LockProbe::answerRequests()
{
    std::unique_lock lock(probeMutex);
    for (;;) {
        probeChanged.wait(lock, [this] { return stopping || requested != nullptr; });
        if (stopping)
            return;
        // The mutex is held exactly when try_lock fails here. A successful try takes it for a
        // moment, so it is given back at once.
        held = !requested->try_lock();
        if (!held)
            requested->unlock();
        // Emptying the slot sends the loop back to waiting; otherwise it would probe the same
        // mutex again.
        requested = nullptr;
        answered = true;
        probeChanged.notify_all();
    }
}

bool LockProbe::hasWaiter(std::mutex& mutex)
{
    return __atomic_load_n(&mutex.native_handle()->__data.__lock, __ATOMIC_ACQUIRE) == 2;
}

::testing::AssertionResult LockProbe::waitForWaiter(std::mutex& mutex, std::string_view who,
                                                    std::chrono::milliseconds timeout)
{
    // The wait in lock() signals nothing, so this polls its lock word.
    return waitUntil([&mutex] { return hasWaiter(mutex); }, std::string(who) + " blocks on the lock", timeout);
}
