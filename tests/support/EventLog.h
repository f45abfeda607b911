#pragma once

#include "OfficeEvent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// One ordered record of what the board and the sleeper were asked to do, from
// every thread, which the test reads and waits on. It also remembers which
// status line each thread last wrote: that is the line a sleep belongs to.
// The mutex guards the record.
class EventLog {
public:
    // How long a test waits for a thread before it gives up.
    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    struct Record {
        // Every event in order; empty when the log keeps summaries only.
        std::vector<OfficeEvent> events;
        std::map<int, std::u16string> latestText;
        // Milliseconds of sleep asked for on each line's thread.
        std::map<int, std::chrono::milliseconds> slept;
        int hides = 0;

        std::vector<std::u16string> textsAt(int position) const;
        std::vector<std::int64_t> sleepsAt(int position) const;
        std::u16string latest(int position) const;
        // The index in events of the first event that matches, or -1.
        std::ptrdiff_t indexOf(const std::function<bool(const OfficeEvent&)>& match) const;
        std::ptrdiff_t lastIndexOf(const std::function<bool(const OfficeEvent&)>& match) const;
    };

    // A long run keeps only the summaries, not every event.
    explicit EventLog(bool keepEvents = true);

    void record(OfficeEvent event);
    // The line the thread last wrote, or -1.
    int positionOf(std::thread::id thread) const;
    Record snapshot() const;

    // Waits until the condition holds for the record; the failure names the
    // expectation and shows each line's latest text.
    ::testing::AssertionResult waitUntil(const std::function<bool(const Record&)>& condition,
                                         std::string_view expectation,
                                         std::chrono::milliseconds timeout = defaultTimeout) const;

private:
    const bool keepEvents;
    mutable std::mutex recordMutex;
    mutable std::condition_variable recordChanged;
    Record current;
    std::map<std::thread::id, int> positions;
};
