#pragma once

#include "ui/BoardChange.h"
#include "ui/WakeUpSignal.h"

#include <QObject>

#include <functional>
#include <mutex>
#include <vector>

// Hands changes made on any thread to the thread that creates the queue, the
// GUI thread, which applies them one by one in the order they were made.
// Another thread only queues its change, guarded by pendingMutex, and wakes
// the GUI thread once when the queue was empty: it neither waits for the GUI
// thread nor touches Qt. The GUI thread applies the batch from whatever event
// loop it waits in.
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
    std::mutex pendingMutex;
    std::vector<BoardChange> pending;
    bool wakeUpSent = false; // guarded by pendingMutex
    WakeUpSignal guiThreadWakeUp;
};
