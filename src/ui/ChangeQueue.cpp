#include "ui/ChangeQueue.h"

ChangeQueue::ChangeQueue(Apply apply)
    : apply(std::move(apply))
{
    connect(&guiThreadWakeUp, &WakeUpSignal::woken, this, &ChangeQueue::applyPending);
}

void ChangeQueue::request(BoardChange change)
{
    if (std::this_thread::get_id() == guiThread) {
        applyPending();
        apply(change);
        return;
    }
    bool wakeGuiThread = false;
    {
        std::scoped_lock lock(pendingMutex);
        pending.push_back(std::move(change));
        wakeGuiThread = !wakeUpSent;
        wakeUpSent = true;
    }
    // One wake-up for the whole batch. The eventfd write costs the worker
    // less than Qt's queued call would (bench/RESULTS.md, figure 2).
    if (wakeGuiThread)
        guiThreadWakeUp.wake();
}

void ChangeQueue::applyPending()
{
    std::vector<BoardChange> batch;
    {
        std::scoped_lock lock(pendingMutex);
        batch.swap(pending);
        wakeUpSent = false;
    }
    for (const BoardChange& change : batch)
        apply(change);
}
