/*
 * Finds the moment a process's window appears on the X display. The constructor subscribes to the
 * root window, and handle collects the windows created directly under it and notes map events.
 * After a pass with a map event, waitForViewable asks the server which collected window carries
 * the wanted process id and is viewable. All requests share one connection, which the object owns.
 */
#include "MapWatcher.h"

#include "BenchClock.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

MapWatcher::MapWatcher()
{
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for.
    if (xcb_connection_has_error(connection))
        throw std::runtime_error("cannot connect to the X display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The screen number comes from DISPLAY: ":0.1" gives 1, which takes one step along the list.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    root = screens.data->root;
    // Reports creation and mapping of the root's direct children. The server does not repeat past
    // events, so a window created before this request never enters topLevels.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const char* name = "_NET_WM_PID";
    // xcb replies are allocated with malloc and belong to the caller, hence free as the deleter.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    if (!atom)
        throw std::runtime_error("cannot intern _NET_WM_PID");
    pidAtom = atom->atom;
    xcb_flush(connection);
}

MapWatcher::~MapWatcher()
{
    xcb_disconnect(connection);
}

MapWatcher::Result MapWatcher::waitForViewable(pid_t process, std::chrono::milliseconds timeout,
                                               const std::function<void()>& idle,
                                               std::chrono::microseconds pollInterval)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        // Reset for each pass, so the round trips to the server are made only after a new map
        // event.
        mapSeen = false;
        std::int64_t arrival = 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // Each event overwrites the time, which leaves that of the last one drained, taken
            // before the property queries add their own delay.
            arrival = BenchClock::now();
            handle(event);
            std::free(event);
        }
        if (mapSeen) {
            for (const xcb_window_t window : topLevels) {
                if (isViewableWindowOf(window, process))
                    return {true, window, arrival};
            }
        }
        if (xcb_connection_has_error(connection))
            break;
        if (idle)
            idle();
        // ppoll takes the interval in nanoseconds; an event ends the wait at once.
        const timespec interval{0, static_cast<long>(pollInterval.count()) * 1000};
        // Reading a reply can move events into xcb's own queue, where the descriptor no longer
        // shows them; the short interval bounds that delay. The interval must stay below one
        // second, because it is passed entirely as nanoseconds.
        ppoll(&descriptor, 1, &interval, nullptr);
    }
    return {};
}

void MapWatcher::handle(xcb_generic_event_t* event)
{
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (created->parent != root)
            return;
        // The id stays valid when a window manager moves the window into a frame. Ids of destroyed
        // windows stay too; their queries yield no reply and count as no match.
        topLevels.push_back(created->window);
        // The window's own map event reaches only those who select it on the
        // window; its frame's reaches the root.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        return;
    }
    case XCB_MAP_NOTIFY:
        mapSeen = true;
        return;
    default:
        return;
    }
}

bool MapWatcher::isViewableWindowOf(xcb_window_t window, pid_t process)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    // One 32-bit value was requested, so a window without the property gives length 0 and is
    // rejected before the value is read.
    if (!property || xcb_get_property_value_length(property.get()) != 4
        || *static_cast<std::uint32_t*>(xcb_get_property_value(property.get())) != static_cast<std::uint32_t>(process))
        return false;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    // Viewable requires all ancestors to be mapped as well, so a mapped window inside an unmapped
    // frame does not count yet.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}
