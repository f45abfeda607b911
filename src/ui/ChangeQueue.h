#pragma once

#include "ui/BoardChange.h"

#include <QObject>

#include <functional>
#include <mutex>
#include <vector>

// Hands changes made on any thread to the thread that creates the queue, the
// GUI thread, which applies them one by one in the order they were made.
// Another thread only queues its change, guarded by pendingMutex, and posts
// one call to the GUI thread when the queue was empty: it neither waits for
// the GUI thread nor touches a widget. The GUI thread applies the batch from
// whatever event loop it waits in.
class ChangeQueue : public QObject {
    Q_OBJECT

public:
    using Apply = std::function<void(const BoardChange&)>;

    explicit ChangeQueue(Apply apply);

    // Safe from any thread. On the GUI thread the change takes effect at
    // once, after those still waiting.
    void request(BoardChange change);

private:
    Q_INVOKABLE void applyPending();

    Apply apply;
    std::mutex pendingMutex;
    std::vector<BoardChange> pending;
    bool callPosted = false; // guarded by pendingMutex
};
