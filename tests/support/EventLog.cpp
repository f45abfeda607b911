/*
 * Collects events from many threads under one mutex and keeps running summaries beside the full
 * list. record updates both and wakes waitUntil, which tests its condition again after each event.
 * Readers get either a copy from snapshot or a look at the live record inside a condition.
 */
#include "EventLog.h"

#include <algorithm>

EventLog::EventLog(bool keepEvents)
    : keepEvents(keepEvents)
{}

void EventLog::record(OfficeEvent event)
{
    {
        std::scoped_lock lock(recordMutex);
        switch (event.kind) {
        case OfficeEvent::Kind::StatusText:
            // Ties the thread to its line, so that positionOf can later tell where its sleeps
            // belong.
            positions[event.thread] = event.position;
            current.latestText[event.position] = event.text;
            break;
        case OfficeEvent::Kind::SleepBegan:
            // A new entry starts at zero, so sleeps of 200 and 300 ms on one line add up to 500.
            current.slept[event.position] += event.duration;
            break;
        case OfficeEvent::Kind::ButtonHidden:
            ++current.hides;
            break;
        default:
            break;
        }
        // The event is moved away here, so this must stay after the switch that reads it.
        if (keepEvents)
            current.events.push_back(std::move(event));
    }
    recordChanged.notify_all();
}

int EventLog::positionOf(std::thread::id thread) const
{
    std::scoped_lock lock(recordMutex);
    const auto found = positions.find(thread);
    return found == positions.end() ? -1 : found->second;
}

EventLog::Record EventLog::snapshot() const
{
    std::scoped_lock lock(recordMutex);
    return current;
}

::testing::AssertionResult EventLog::waitUntil(const std::function<bool(const Record&)>& condition,
                                               std::string_view expectation, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(recordMutex);
    // The condition runs with recordMutex held. It must look only at the record it is given:
    // calling snapshot, positionOf or record on this log from inside would lock the same mutex
    // twice.
    if (recordChanged.wait_for(lock, timeout, [&] { return condition(current); }))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "gave up after " << timeout.count() << " ms waiting until " << expectation << "; latest lines:";
    for (const auto& [position, text] : current.latestText)
        failure << "\n  line " << position << ": " << OfficeEvent::narrow(text);
    return failure;
}

std::vector<std::u16string> EventLog::Record::textsAt(int position) const
{
    // Built from the event list, so it stays empty when the log keeps summaries only; latest still
    // works then.
    std::vector<std::u16string> texts;
    for (const OfficeEvent& event : events)
        if (event.kind == OfficeEvent::Kind::StatusText && event.position == position)
            texts.push_back(event.text);
    return texts;
}

std::vector<std::int64_t> EventLog::Record::sleepsAt(int position) const
{
    std::vector<std::int64_t> sleeps;
    for (const OfficeEvent& event : events)
        if (event.kind == OfficeEvent::Kind::SleepBegan && event.position == position)
            sleeps.push_back(event.duration.count());
    return sleeps;
}

std::u16string EventLog::Record::latest(int position) const
{
    const auto found = latestText.find(position);
    return found == latestText.end() ? std::u16string() : found->second;
}

std::ptrdiff_t EventLog::Record::indexOf(const std::function<bool(const OfficeEvent&)>& match) const
{
    const auto found = std::find_if(events.begin(), events.end(), match);
    return found == events.end() ? -1 : found - events.begin();
}

std::ptrdiff_t EventLog::Record::lastIndexOf(const std::function<bool(const OfficeEvent&)>& match) const
{
    const auto found = std::find_if(events.rbegin(), events.rend(), match);
    // Turns a reverse iterator into a forward index. With 5 events and the last match at index 3,
    // found is one step past rbegin, rend - found is 4, and the result is 3.
    return found == events.rend() ? -1 : events.rend() - found - 1;
}
