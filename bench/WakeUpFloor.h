#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// The least that handing something to a sleeping thread can cost: one thread
// sleeps, another wakes it and the woken thread takes a timestamp. With an
// eventfd the sleeper waits in poll(), as Qt's event dispatcher does; with a
// condition variable it waits in the C++ library.
class WakeUpFloor {
public:
    enum class Mechanism { EventFd, ConditionVariable };

    struct Sample {
        std::int64_t latency;  // from the wake call to the sleeper running
        std::int64_t wakeCost; // time the waker spent in the wake call
    };

    explicit WakeUpFloor(Mechanism mechanism);
    ~WakeUpFloor();
    WakeUpFloor(const WakeUpFloor&) = delete;
    WakeUpFloor& operator=(const WakeUpFloor&) = delete;

    // The sleeping thread's id, to check that it sleeps before a sample.
    pid_t sleeperId() const;

    // Wakes the sleeper once and waits (sleeping) until it has run.
    Sample sample();

private:
    void sleepLoop();
    void wake();

    Mechanism mechanism;
    int eventDescriptor = -1;
    std::mutex generationMutex;
    std::condition_variable generationChanged;
    std::int64_t generation = 0; // guarded by generationMutex
    bool stopping = false;       // guarded by generationMutex
    std::atomic<std::int64_t> wokenCount{0};
    std::atomic<std::int64_t> lastArrival{0};
    std::atomic<pid_t> sleeper{0};
    std::thread thread;
};
