#pragma once

#include "ProcessProbe.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class HandOverRig;

// Figure 4a: where the focus goes when the day ends in-process, and how often
// the threads wake with that focus and with none, the cause behind the idle
// figure measured on the real program (figure 4).
class IdleFocusProbe {
public:
    explicit IdleFocusProbe(HandOverRig& rig);

    void measure();
    void report() const;

private:
    // Context switches of the GUI thread and of the others over a few
    // seconds, after a pause for what the last step left to do.
    void countWakeUps(std::int64_t& gui, std::int64_t& other) const;
    std::int64_t wakeUpsOfOtherThreads() const;

    HandOverRig& rig;
    std::atomic<bool> stepDone{false};
    std::vector<ProcessProbe::Thread> others;
    std::string focusAtStart, focusAfterSignal, focusAfterHide;
    bool windowActive = false;
    int cursorFlashTime = 0;
    std::int64_t guiWakeUpsFocused = 0, otherWakeUpsFocused = 0;
    std::int64_t guiWakeUpsCleared = 0, otherWakeUpsCleared = 0;
    std::string otherThreadNames;
};
