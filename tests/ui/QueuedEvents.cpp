#include "QueuedEvents.h"

#include "ui/EventQueue.h"

#include <QObject>

std::vector<Event> QueuedEvents::take(EventQueue& queue)
{
    // With the marker queued last, the queue is never empty before the marker
    // is taken, so no take waits or dispatches input.
    QObject marker;
    queue.post({EventKind::MenuAction, &marker, 0});
    std::vector<Event> events;
    for (Event event = queue.waitForNextEvent(); event.source != &marker; event = queue.waitForNextEvent())
        events.push_back(event);
    return events;
}
