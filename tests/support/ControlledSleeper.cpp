/*
 * Turns each sleep request into a pair of log events with an optional stop between them. holdAt
 * and holdOnAnyLine file a hold through addHold; sleepFor asks takeHold whether this sleep uses
 * one up and, if so, waits at its checkpoint.
 */
#include "ControlledSleeper.h"

ControlledSleeper::ControlledSleeper(EventLog& log)
    : log(log)
{}

ControlledSleeper::~ControlledSleeper()
{
    releaseAll();
}

void ControlledSleeper::sleepFor(std::chrono::milliseconds duration)
{
    const std::thread::id thread = std::this_thread::get_id();
    // This is -1 while the thread has written no status line, so only a hold for any line would
    // normally match it.
    const int position = log.positionOf(thread);
    if (beforeSleep)
        beforeSleep(position, duration);
    log.record({OfficeEvent::Kind::SleepBegan, position, {}, duration, thread});
    // takeHold has let go of holdsMutex by now. Waiting with it held would block releaseAll, which
    // has to free this thread.
    if (const auto checkpoint = takeHold(position, duration))
        checkpoint->arrive();
    log.record({OfficeEvent::Kind::SleepEnded, position, {}, duration, thread});
    if (afterSleep)
        afterSleep(position, duration);
}

std::shared_ptr<Checkpoint> ControlledSleeper::holdAt(int position, std::chrono::milliseconds duration, int occurrence)
{
    return addHold(position, duration, occurrence, "line " + std::to_string(position));
}

std::shared_ptr<Checkpoint> ControlledSleeper::holdOnAnyLine(std::chrono::milliseconds duration, int occurrence)
{
    return addHold(std::nullopt, duration, occurrence, "any line");
}

std::shared_ptr<Checkpoint> ControlledSleeper::addHold(std::optional<int> position, std::chrono::milliseconds duration,
                                                       int occurrence, const std::string& where)
{
    auto checkpoint = std::make_shared<Checkpoint>(where + " to reach sleep " + std::to_string(occurrence) + " of "
                                                   + std::to_string(duration.count()) + " ms");
    std::scoped_lock lock(holdsMutex);
    // takeHold drops a hold as soon as a sleep reaches it, so this second list is what lets
    // releaseAll find workers already stopped.
    handedOut.push_back(checkpoint);
    if (holding)
        holds.push_back({position, duration, occurrence, checkpoint});
    else
        checkpoint->release();
    return checkpoint;
}

void ControlledSleeper::releaseAll()
{
    std::scoped_lock lock(holdsMutex);
    holding = false;
    holds.clear();
    for (const auto& checkpoint : handedOut)
        checkpoint->release();
}

std::shared_ptr<Checkpoint> ControlledSleeper::takeHold(int position, std::chrono::milliseconds duration)
{
    std::scoped_lock lock(holdsMutex);
    std::shared_ptr<Checkpoint> taken;
    for (auto hold = holds.begin(); hold != holds.end();) {
        // A hold without a position takes the caller's and so matches. The countdown comes last,
        // so that only matching sleeps count: with occurrence 2 the first leaves 1, the second
        // reaches 0 and is held.
        if (hold->position.value_or(position) == position && hold->duration == duration && --hold->remaining == 0) {
            taken = hold->checkpoint;
            hold = holds.erase(hold);
        } else {
            ++hold;
        }
    }
    return taken;
}
