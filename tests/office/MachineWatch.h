#pragma once

#include "ControlledSleeper.h"
#include "LockProbe.h"
#include "RecordingBoard.h"

#include "office/CoffeeMachine.h"

#include <mutex>
#include <string>
#include <thread>

// Follows every visit to one machine through the board's and the sleeper's
// hooks, on the visiting thread, and checks that one developer at a time is
// inside, that the lock is held at the start and the end of his visit, and
// that the cupboard and the pot are in range there. It reads the machine's
// fields only from inside a visit, where the machine's lock guards them;
// watchMutex guards the watch's own state.
class MachineWatch {
public:
    MachineWatch(CoffeeMachine& machine, LockProbe& probe);

    // Takes over the hooks of the board and the sleeper.
    void attach(RecordingBoard& board, ControlledSleeper& sleeper);

    int visits() const;
    int violations() const;
    std::string firstViolation() const;

private:
    void machineStep(bool endsVisit);
    void checkState(const char* when);
    void violation(const std::string& what);

    CoffeeMachine& machine;
    LockProbe& probe;
    mutable std::mutex watchMutex;
    std::thread::id visitor;
    int visitCount = 0;
    int violationCount = 0;
    std::string first;
};
