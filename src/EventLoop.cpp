/*
 * Takes events off the queue one by one and maps them to the actions it was given.
 */
#include "EventLoop.h"

#include "ui/EventQueue.h"

namespace {
// These match the item numbers Program::createMenus() gives to Exit and About.
constexpr int exitTag = 1;
constexpr int aboutTag = 3;
} // namespace

EventLoop::EventLoop(EventQueue& queue, const QObject* goHome, Actions actions)
    : queue(queue)
    , goHome(goHome)
    , actions(std::move(actions))
{}

void EventLoop::run()
{
    for (;;)
        handle(queue.waitForNextEvent());
}

void EventLoop::handle(const Event& event)
{
    switch (event.kind) {
    case EventKind::GadgetAction:
        // The button only closes the office; the loop keeps running so the workers can finish
        // their day on screen.
        if (event.source == goHome)
            actions.shutDown();
        break;
    case EventKind::WindowClose:
        // Must come first, since endProcess does not return.
        actions.shutDown();
        actions.endProcess(0);
        break;
    case EventKind::MenuAction:
        if (event.data == exitTag) {
            actions.shutDown();
            actions.endProcess(0);
        } else if (event.data == aboutTag) {
            actions.showAbout();
        }
        break;
    case EventKind::GadgetLostFocus:
    case EventKind::AppTerminate:
        break;
    }
}
