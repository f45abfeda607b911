/*
 * Records by how many nanoseconds a repeated sleep overruns its period, on a thread that runs from
 * construction until stop(), and afterwards answers queries from that record.
 */
#include "SleepWitness.h"

#include "BenchClock.h"

#include <algorithm>

SleepWitness::SleepWitness(std::chrono::milliseconds period)
    : period(period)
{
    wakes.reserve(100'000);
    // Started last, once the flag and the reserved record it uses exist.
    thread = std::thread([this] {
        const double asked = static_cast<double>(std::chrono::nanoseconds(this->period).count());
        while (!stopping.load(std::memory_order_relaxed)) {
            const std::int64_t start = BenchClock::now();
            std::this_thread::sleep_for(this->period);
            const std::int64_t end = BenchClock::now();
            wakes.push_back({end, static_cast<double>(end - start) - asked});
        }
    });
}

SleepWitness::~SleepWitness()
{
    stop();
}

void SleepWitness::stop()
{
    stopping = true;
    // The destructor calls stop() again after an explicit stop; a thread already joined is
    // skipped.
    if (thread.joinable())
        thread.join();
}

Samples SleepWitness::overshoots() const
{
    Samples result;
    for (const Wake& wake : wakes)
        result.add(wake.overshoot);
    return result;
}

double SleepWitness::worstNear(std::int64_t moment, std::int64_t span) const
{
    // Stays 0 when no sleep ended in the window, whose two ends are included.
    double worst = 0;
    for (const Wake& wake : wakes) {
        if (wake.end >= moment - span && wake.end <= moment + span)
            worst = std::max(worst, wake.overshoot);
    }
    return worst;
}
