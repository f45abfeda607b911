/*
 * Times setStatusText on the driver thread while the GUI thread is held in two different ways,
 * then prints the results beside samples taken by two other figures. The modal phase runs before
 * the busy one; both start the hold on the GUI thread, wait for a flag saying it has begun, take
 * the samples and then end the hold. The rig's running count of changes shows how many were
 * applied meanwhile. The atomic flags go from false to true and are not reset, so one object
 * serves one measure().
 */
#include "WorkerCostFigure.h"

#include "BenchClock.h"
#include "BurstFigure.h"
#include "HandOverRig.h"
#include "LatencyFigure.h"
#include "Report.h"

#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/QtStatusBoard.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

WorkerCostFigure::WorkerCostFigure(HandOverRig& rig, int samples)
    : rig(rig)
    , samples(samples)
{}

void WorkerCostFigure::measure()
{
    measureWhileModal();
    measureWhileBusy();
}

// Changes 0.2-0.6 ms apart, as a busy office makes them.
void WorkerCostFigure::sampleWhileHeld(int firstSerial, Samples& cost)
{
    // The text is built and the pause taken before the clock starts, so neither counts as cost.
    for (int i = 0; i < samples; ++i) {
        const std::u16string text = HandOverRig::workingText(firstSerial + i);
        rig.spacedPause(200, 600);
        const std::int64_t start = BenchClock::now();
        rig.board.setStatusText(i % QtStatusBoard::lineCount, text);
        cost.add(static_cast<double>(BenchClock::now() - start));
    }
}

void WorkerCostFigure::measureWhileModal()
{
    rig.onGuiThread([this] {
        // The watch is queued before show(), which returns only once the box has closed; the timer
        // then fires inside the box's loop. Queued afterwards, it could not report the box while
        // it is open.
        QTimer::singleShot(0, &rig.guiContext, [this] { watchForModalBox(); });
        MessageBox::show(&rig.window, QStringLiteral("Measuring the hand-over behind a modal box."), false);
        modalClosed = true;
    });
    rig.waitFor(modalUp, "the modal box to be open");
    const int changedBefore = rig.changedCount.load(std::memory_order_acquire);
    // Serials start at 2,000,000 here and at 3,000,000 in the busy phase, so the two ranges stay
    // apart for up to 1,000,000 samples.
    sampleWhileHeld(2'000'000, costModal);
    // The box is found and dismissed from a timer on the GUI thread, which
    // runs inside the box's own event loop.
    rig.onGuiThread([this] {
        QTimer::singleShot(0, &rig.guiContext, [] {
            // Accepting the dialog ends its loop, so show() returns and modalClosed is set.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
    });
    rig.waitFor(modalClosed, "the modal box to be dismissed");
    appliedWhileModal = rig.changedCount.load(std::memory_order_acquire) - changedBefore;
}

void WorkerCostFigure::watchForModalBox()
{
    if (QApplication::activeModalWidget()) {
        modalUp = true;
        return;
    }
    // Tries again after 1 ms, leaving the event loop free to open the box in between.
    QTimer::singleShot(1, &rig.guiContext, [this] { watchForModalBox(); });
}

void WorkerCostFigure::measureWhileBusy()
{
    rig.onGuiThread([this] {
        busyUp = true;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // Spinning here keeps the event loop from running until the release. The 30 s limit frees
        // the GUI thread if none comes; with pauses of up to 600 µs, 50,000 samples could outlast
        // it, so the sample count must stay well below that.
        while (!busyRelease.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
        }
    });
    rig.waitFor(busyUp, "the GUI thread to be in its busy slot");
    const int changedBefore = rig.changedCount.load(std::memory_order_acquire);
    sampleWhileHeld(3'000'000, costBusy);
    // Read before the release, or changes from the catch-up would count as applied during the
    // slot.
    appliedWhileBusy = rig.changedCount.load(std::memory_order_acquire) - changedBefore;
    const std::int64_t released = BenchClock::now();
    busyRelease = true;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Gives up after 5 s, so a lost change shows as a lower count instead of a hang. The 50 µs
    // sleep between checks is part of the measured catch-up time.
    while (rig.changedCount.load(std::memory_order_acquire) - changedBefore < samples
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50us);
    busyCatchUpMicroseconds = static_cast<double>(BenchClock::now() - released) / BenchClock::microsecond;
    // Counted from the same start as appliedWhileBusy, so it includes those changes.
    appliedAfterBusy = rig.changedCount.load(std::memory_order_acquire) - changedBefore;
}

void WorkerCostFigure::report(const LatencyFigure& latency, const BurstFigure& bursts) const
{
    Report::heading("2. Hand-over cost on the worker: time spent inside setStatusText");
    Report::columns("µs");
    Report::row("GUI thread asleep (wakes it)", latency.costAsleep, BenchClock::microsecond);
    Report::row("GUI thread inside a modal box (MessageBox::show)", costModal, BenchClock::microsecond);
    Report::row("GUI thread in a long busy slot", costBusy, BenchClock::microsecond);
    Report::row("burst, back to back, GUI thread held", bursts.workerCost, BenchClock::microsecond);
    Report::row("reference: Qt queued invokeMethod alone", latency.queuedCallCost, BenchClock::microsecond);
    Report::row("reference: eventfd write alone", latency.eventFdWakeCost, BenchClock::microsecond);
    Report::row("reference: condition variable notify alone", latency.conditionWakeCost, BenchClock::microsecond);
    Report::note("changes applied by the modal box's own loop while it was open: " + std::to_string(appliedWhileModal)
                 + " of " + std::to_string(samples));
    Report::note("changes applied during the busy slot: " + std::to_string(appliedWhileBusy)
                 + "; after it: " + std::to_string(appliedAfterBusy) + " of " + std::to_string(samples) + ", "
                 + Report::format("%.0f µs after the release", busyCatchUpMicroseconds));
    bool fewMicroseconds = true;
    std::string medians;
    // The list needs one pair type throughout: report() being const makes the members' addresses
    // const pointers, like those from the other figures.
    for (const auto& [name, measured] : {std::pair{"asleep", &latency.costAsleep}, std::pair{"modal box", &costModal},
                                         std::pair{"busy slot", &costBusy}, std::pair{"burst", &bursts.workerCost}}) {
        fewMicroseconds = fewMicroseconds && measured->median() <= 5 * BenchClock::microsecond;
        medians += (medians.empty() ? "" : ", ") + std::string(name) + " "
                   + Report::format("%.2f µs", measured->median() / BenchClock::microsecond);
    }
    Report::verdict("median a few µs at most (<= 5 µs) in every state", fewMicroseconds, medians);
    // Takes the worse of the two holds: maxima of 800 µs and 950 µs give 950 µs, which passes;
    // exactly 1000 µs does not.
    const double heldMaximum = std::max(costModal.max(), costBusy.max());
    Report::verdict("no blocking while the GUI thread is held: max < 1 ms (a block would last the whole hold, "
                    ">= 300 ms)",
                    heldMaximum < 1000 * BenchClock::microsecond,
                    Report::format("max %.1f µs", heldMaximum / BenchClock::microsecond));
}
