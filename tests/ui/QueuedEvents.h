#pragma once

#include "ui/Event.h"

#include <vector>

class EventQueue;

// What a test sees of the program's event queue without ever waiting in it.
class QueuedEvents {
public:
    // Takes every event queued so far, oldest first, and dispatches nothing.
    static std::vector<Event> take(EventQueue& queue);
};
