#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

// Timestamps shared by the benchmarks: steady wall time and the calling
// thread's processor time, both in nanoseconds.
namespace BenchClock {

// Nanoseconds in a microsecond, the unit the hand-over figures are shown in.
constexpr double microsecond = 1000.0;

inline std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline std::int64_t threadCpu()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

} // namespace BenchClock
