#pragma once

class QObject;

enum class EventKind {
    GadgetAction,    // a control was used; source = the control
    GadgetLostFocus, // the user left a text field; source = the field
    WindowClose,     // the user asked to close the window; source = the window
    MenuAction,      // a menu item was chosen; data = its tag
    AppTerminate,    // the application was asked to quit; no source
};

// One event as the program's event loop sees it. The source is compared by
// identity only.
struct Event {
    EventKind kind;
    const QObject* source = nullptr;
    int data = 0;
};
