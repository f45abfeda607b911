/*
 * Keeps events first in, first out, and runs Qt's own event processing only while none is queued.
 */
#include "ui/EventQueue.h"

#include <QCoreApplication>

void EventQueue::post(const Event& event)
{
    events.push_back(event);
}

Event EventQueue::waitForNextEvent()
{
    while (events.empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const Event event = events.front();
    events.pop_front();
    return event;
}
