/*
 * Turns hook calls from the board and the sleeper into machineStep() calls, which track the thread
 * now visiting the machine. A thread's first step claims the empty visitor slot, its later steps
 * continue the visit, and the ending step clears the slot. checkState() runs at both ends of a
 * visit and reports breaches through violation(), which counts them all but keeps only the first
 * text.
 */
#include "MachineWatch.h"

#include "OfficeTexts.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The developer's own texts; every other status text is the machine's.
bool isDevelopersText(const std::u16string& text)
{
    return text.find(OfficeTexts::working) != std::u16string::npos || text.ends_with(OfficeTexts::needsCoffee)
           || text.ends_with(OfficeTexts::wentHome);
}

} // namespace

MachineWatch::MachineWatch(CoffeeMachine& machine, LockProbe& probe)
    : machine(machine)
    , probe(probe)
{}

// A visit starts with the machine's first text. It ends with its last sleep:
// 400 ms for a cup, 750 ms for coffee, 1000 ms for a return that leaves the
// cupboard short; the return that fills it ends with hiding the button.
void MachineWatch::attach(RecordingBoard& board, ControlledSleeper& sleeper)
{
    board.onCall = [this](const OfficeEvent& event) {
        if (event.kind == OfficeEvent::Kind::StatusText && !isDevelopersText(event.text))
            machineStep(false);
        else if (event.kind == OfficeEvent::Kind::ButtonHidden)
            machineStep(true);
    };
    sleeper.beforeSleep = [this](int, std::chrono::milliseconds duration) {
        // A 600 ms sleep is no machine step, so it neither opens a visit nor counts as a second
        // visitor.
        if (duration != 600ms)
            machineStep(false);
    };
    sleeper.afterSleep = [this](int, std::chrono::milliseconds duration) {
        // A 1000 ms sleep alone does not settle it: with 9 cups the visit ends here, with 10 it
        // stays open until the button is hidden.
        if (duration == 400ms || duration == 750ms || (duration == 1000ms && machine.hasCups != 10))
            machineStep(true);
    };
}

int MachineWatch::visits() const
{
    std::scoped_lock lock(watchMutex);
    return visitCount;
}

int MachineWatch::violations() const
{
    std::scoped_lock lock(watchMutex);
    return violationCount;
}

std::string MachineWatch::firstViolation() const
{
    std::scoped_lock lock(watchMutex);
    return first;
}

void MachineWatch::machineStep(bool endsVisit)
{
    const std::thread::id me = std::this_thread::get_id();
    bool starts = false;
    {
        std::scoped_lock lock(watchMutex);
        // A default thread id belongs to no running thread, so it marks the machine as unoccupied.
        if (visitor == std::thread::id()) {
            visitor = me;
            starts = true;
            ++visitCount;
        } else if (visitor != me) {
            ++violationCount;
            if (first.empty())
                first = "two developers at the machine at once";
        }
    }
    // The checks run after watchMutex is released, because violation() locks it again and the
    // mutex is not recursive.
    if (starts)
        checkState("at the start of a visit");
    if (endsVisit) {
        checkState("at the end of a visit");
        std::scoped_lock lock(watchMutex);
        // An intruder's ending step must not close the visit of the thread that holds the slot.
        if (visitor == me)
            visitor = std::thread::id();
    }
}

void MachineWatch::checkState(const char* when)
{
    if (!probe.isHeld(*machine.myMutex))
        violation(std::string("the lock was free ") + when);
    const std::int32_t cups = machine.hasCups;
    const std::int32_t coffee = machine.hasCoffee;
    if (cups < 0 || cups > 10)
        violation("the cupboard held " + std::to_string(cups) + " cups " + when);
    // 0, 200 and 1400 pass; 300 fails on the remainder and 1600 on the upper bound.
    if (coffee < 0 || coffee > 1400 || coffee % 200 != 0)
        violation("the pot held " + std::to_string(coffee) + " ml " + when);
}

void MachineWatch::violation(const std::string& what)
{
    std::scoped_lock lock(watchMutex);
    ++violationCount;
    if (first.empty())
        first = what;
}
