#pragma once

#include "ui/Event.h"

#include <deque>

// The program's own queue of events, oldest first. Events are posted and
// taken on the GUI thread only, so it needs no lock.
class EventQueue {
public:
    void post(const Event& event);

    // Takes the oldest queued event. With none queued, sleeps until the window
    // system has input, dispatches it (which is what posts events here) and
    // looks again; control changes handed over by other threads are applied
    // meanwhile without ending the wait.
    Event waitForNextEvent();

private:
    std::deque<Event> events;
};
