#pragma once

#include "office/Sleeper.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Sleeps with another sleeper and keeps when each sleep started and ended on
// which thread, so that a late text can be split into time lost in the sleep
// itself and time lost around it. sleepsMutex guards the record.
class TimedSleeper final : public Sleeper {
public:
    struct Sleep {
        std::thread::id thread;
        std::int64_t start;
        std::int64_t end;
        std::chrono::milliseconds asked;
    };

    explicit TimedSleeper(Sleeper& inner);

    void sleepFor(std::chrono::milliseconds duration) override;

    std::vector<Sleep> sleeps() const;

private:
    Sleeper& inner;
    mutable std::mutex sleepsMutex;
    std::vector<Sleep> recorded;
};
