#pragma once

#include "ui/Event.h"

#include <functional>

class EventQueue;
class QObject;

// The GUI thread's work once the office runs: waits for each event and acts on
// the end-of-day button, the close box, Exit and About; ignores the rest.
class EventLoop {
public:
    struct Actions {
        std::function<int()> shutDown;
        std::function<void()> showAbout;
        // Ends the process at once; it does not return in the program.
        std::function<void(int status)> endProcess;
    };

    EventLoop(EventQueue& queue, const QObject* goHome, Actions actions);

    [[noreturn]] void run();
    void handle(const Event& event);

private:
    EventQueue& queue;
    const QObject* goHome;
    Actions actions;
};
