#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Reads what the kernel publishes about one process and its threads under
// /proc: thread names, scheduling state, context switches and processor time.
// A value that cannot be read (the thread has ended) reads as zero.
class ProcessProbe {
public:
    struct Thread {
        pid_t id;
        std::string name;
    };

    struct Switches {
        std::int64_t voluntary = 0;
        std::int64_t nonvoluntary = 0;
        std::int64_t total() const;
    };

    explicit ProcessProbe(pid_t process);

    std::vector<Thread> threads() const;
    std::string threadName(pid_t thread) const;
    // The one-letter scheduling state: R running, S sleeping, D waiting on I/O.
    char state(pid_t thread) const;
    Switches switches(pid_t thread) const;
    // Nanoseconds the thread has run on a processor (schedstat).
    std::int64_t runNanoseconds(pid_t thread) const;
    // User plus system time of the whole process in clock ticks (stat).
    std::int64_t processTicks() const;
    // Peak resident set in kibibytes (VmHWM).
    std::int64_t peakResidentKibibytes() const;

private:
    std::string taskPath(pid_t thread, const char* file) const;
    std::int64_t statusField(const std::string& path, const std::string& field) const;

    pid_t process;
};
