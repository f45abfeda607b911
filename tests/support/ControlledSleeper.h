#pragma once

#include "Checkpoint.h"
#include "EventLog.h"

#include "office/Sleeper.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A sleeper that never really sleeps: it logs each request under the line of
// the calling thread and returns, unless the test has asked to hold that very
// sleep, in which case the caller waits at a checkpoint until the test
// releases it. The mutex guards the holds.
class ControlledSleeper final : public Sleeper {
public:
    explicit ControlledSleeper(EventLog& log);
    ~ControlledSleeper() override;

    void sleepFor(std::chrono::milliseconds duration) override;

    // Holds the occurrence-th sleep of this length on this line, counted from
    // now, until the returned checkpoint is released.
    std::shared_ptr<Checkpoint> holdAt(int position, std::chrono::milliseconds duration, int occurrence = 1);
    // The same, counting the sleeps of every line: for a test that cannot
    // know, or cannot see, which developer comes first.
    std::shared_ptr<Checkpoint> holdOnAnyLine(std::chrono::milliseconds duration, int occurrence = 1);
    // Releases every hold and holds nothing from now on: the end of a test.
    void releaseAll();

    // Run on the sleeping thread before and after the sleep, with its line
    // and length. Set them before any worker starts.
    std::function<void(int position, std::chrono::milliseconds duration)> beforeSleep;
    std::function<void(int position, std::chrono::milliseconds duration)> afterSleep;

private:
    struct Hold {
        // Empty for any line.
        std::optional<int> position;
        std::chrono::milliseconds duration;
        int remaining;
        std::shared_ptr<Checkpoint> checkpoint;
    };

    std::shared_ptr<Checkpoint> addHold(std::optional<int> position, std::chrono::milliseconds duration, int occurrence,
                                        const std::string& where);
    std::shared_ptr<Checkpoint> takeHold(int position, std::chrono::milliseconds duration);

    EventLog& log;
    std::mutex holdsMutex;
    std::vector<Hold> holds;
    std::vector<std::shared_ptr<Checkpoint>> handedOut;
    bool holding = true;
};
