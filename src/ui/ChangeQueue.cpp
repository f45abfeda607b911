#include "ui/ChangeQueue.h"

#include <QThread>

ChangeQueue::ChangeQueue(Apply apply)
    : apply(std::move(apply))
{}

void ChangeQueue::request(BoardChange change)
{
    if (QThread::currentThread() == thread()) {
        applyPending();
        apply(change);
        return;
    }
    bool postCall = false;
    {
        std::scoped_lock lock(pendingMutex);
        pending.push_back(std::move(change));
        postCall = !callPosted;
        callPosted = true;
    }
    // The first change of a batch posts the call that applies the whole batch.
    // The call is named rather than a lambda: Qt itself then builds it, so
    // nothing but the queue's mutex passes data from this thread to the GUI
    // thread, which keeps the hand-over visible to ThreadSanitizer.
    if (postCall)
        QMetaObject::invokeMethod(this, "applyPending", Qt::QueuedConnection);
}

void ChangeQueue::applyPending()
{
    std::vector<BoardChange> batch;
    {
        std::scoped_lock lock(pendingMutex);
        batch.swap(pending);
        callPosted = false;
    }
    for (const BoardChange& change : batch)
        apply(change);
}
