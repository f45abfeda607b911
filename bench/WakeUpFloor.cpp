/*
 * Times a single hand-over to a waiting thread, through an eventfd or a condition variable.
 * sample() wakes the thread that sleepLoop() runs on; that thread stores its arrival time, then
 * raises wokenCount, which tells sample() that the arrival can be read. The destructor uses the
 * same wake-up to end the loop.
 */
#include "WakeUpFloor.h"

#include "BenchClock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

WakeUpFloor::WakeUpFloor(Mechanism mechanism)
    : mechanism(mechanism)
{
    if (mechanism == Mechanism::EventFd) {
        eventDescriptor = eventfd(0, EFD_CLOEXEC);
        if (eventDescriptor < 0)
            throw std::runtime_error("eventfd failed");
    }
    thread = std::thread([this] { sleepLoop(); });
    // Returns only once the thread has published its id, so sleeperId() is valid from the start.
    while (sleeper.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WakeUpFloor::~WakeUpFloor()
{
    {
        std::scoped_lock lock(generationMutex);
        stopping = true;
    }
    // Without this wake the thread would stay blocked and join() would hang; the descriptor is
    // closed only after the join because the thread still uses it.
    wake();
    thread.join();
    if (eventDescriptor >= 0)
        close(eventDescriptor);
}

pid_t WakeUpFloor::sleeperId() const
{
    return sleeper.load();
}

WakeUpFloor::Sample WakeUpFloor::sample()
{
    // Read before the wake: a quick sleeper could otherwise raise the count first, and the loop
    // would wait for a change that had already happened.
    const std::int64_t before = wokenCount.load(std::memory_order_acquire);
    const std::int64_t start = BenchClock::now();
    wake();
    const std::int64_t woken = BenchClock::now();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (wokenCount.load(std::memory_order_acquire) == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    return {lastArrival.load(std::memory_order_acquire) - start, woken - start};
}

void WakeUpFloor::sleepLoop()
{
    sleeper.store(gettid());
    std::int64_t seen = 0;
    for (;;) {
        if (mechanism == Mechanism::EventFd) {
            pollfd descriptor{eventDescriptor, POLLIN, 0};
            poll(&descriptor, 1, -1);
            lastArrival.store(BenchClock::now(), std::memory_order_release);
            std::uint64_t count = 0;
            // Reading resets the eventfd counter to zero; otherwise the next poll() would return
            // at once.
            if (read(eventDescriptor, &count, sizeof count) < 0)
                return;
            std::scoped_lock lock(generationMutex);
            if (stopping)
                return;
        } else {
            std::unique_lock lock(generationMutex);
            // Comparing generations ignores spurious wake-ups and catches a wake sent before the
            // wait began: generation 1 against seen 0 passes immediately.
            generationChanged.wait(lock, [&] { return generation != seen || stopping; });
            lastArrival.store(BenchClock::now(), std::memory_order_release);
            seen = generation;
            if (stopping)
                return;
        }
        wokenCount.fetch_add(1, std::memory_order_release);
    }
}

void WakeUpFloor::wake()
{
    if (mechanism == Mechanism::EventFd) {
        const std::uint64_t one = 1;
        if (write(eventDescriptor, &one, sizeof one) < 0)
            throw std::runtime_error("eventfd write failed");
        return;
    }
    {
        std::scoped_lock lock(generationMutex);
        ++generation;
    }
    // Notified after unlocking, so the woken thread does not run into a mutex the waker still
    // holds.
    generationChanged.notify_one();
}
