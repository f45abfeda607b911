#pragma once

#include "ui/BoardChange.h"
#include "ui/WakeUpSignal.h"

#include <QObject>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Hands changes made on any thread to the thread that creates the queue, the
// GUI thread, which applies them one by one in the order they were made.
// A call from another thread tells it from the GUI thread by its standard
// thread id, adds the change (its text already a QString, plain data) to the
// queue under pendingMutex and, when the queue was empty, writes to an eventfd
// that wakes the GUI thread. It never waits for the GUI thread and asks Qt
// nothing about threads, so Qt keeps no data for the worker. The GUI thread
// applies the batch from whatever event loop it waits in.
class ChangeQueue : public QObject {
public:
    using Apply = std::function<void(const BoardChange&)>;

    explicit ChangeQueue(Apply apply);

    // Safe from any thread. On the GUI thread the change takes effect at
    // once, after those still waiting.
    void request(BoardChange change);

private:
    void applyPending();

    Apply apply;
    const std::thread::id guiThread = std::this_thread::get_id();
    std::mutex pendingMutex;
    std::vector<BoardChange> pending;
    bool wakeUpSent = false; // guarded by pendingMutex
    WakeUpSignal guiThreadWakeUp;
};
