#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// Watches an X display for a top-level window of one process to become
// viewable (mapped, its window-manager frame too). It listens to the root
// window's structure events, so it must exist before the process starts; a
// window is seen within the time the X server takes to deliver an event.
class MapWatcher {
public:
    struct Result {
        bool found = false;
        xcb_window_t window = 0;
        std::int64_t time = 0; // steady clock, ns, when the last map event arrived
    };

    MapWatcher();
    ~MapWatcher();
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Waits for the window of the process with the given id. Between X events
    // it calls idle at least every pollInterval.
    Result waitForViewable(pid_t process, std::chrono::milliseconds timeout, const std::function<void()>& idle = {},
                           std::chrono::microseconds pollInterval = std::chrono::microseconds(500));

private:
    void handle(xcb_generic_event_t* event);
    bool isViewableWindowOf(xcb_window_t window, pid_t process);

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t pidAtom = 0;
    std::vector<xcb_window_t> topLevels;
    bool mapSeen = false;
};
