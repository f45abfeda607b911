/*
 * Times single hand-overs to a sleeping thread and sets them beside simpler ways of waking one.
 * Each pass of measure() takes one sample of five kinds: through the board, through a queued
 * lambda that sets the text, through an empty queued call, and through the two wake-up floors. The
 * text samples rely on the rig's hook to stamp arrivals, so recording must be on and only one
 * change may be under way at a time. Late samples are dropped from the latencies, and report()
 * compares the rest.
 */
#include "LatencyFigure.h"

#include "BenchClock.h"
#include "HandOverRig.h"
#include "Report.h"
#include "WakeUpFloor.h"

#include "ui/QtStatusBoard.h"

#include <QLineEdit>
#include <QMetaObject>

#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

LatencyFigure::LatencyFigure(HandOverRig& rig, int samples)
    : rig(rig)
    , samples(samples)
{}

void LatencyFigure::measure()
{
    // Both floors are built before the loop, so their set-up is not part of a sample.
    WakeUpFloor eventFd(WakeUpFloor::Mechanism::EventFd);
    WakeUpFloor condition(WakeUpFloor::Mechanism::ConditionVariable);
    std::vector<std::u16string> boardTexts;
    std::vector<QString> directTexts;
    for (int i = 0; i < samples; ++i) {
        // The two serial ranges stay apart for up to 500,000 samples. A text equal to the one its
        // line shows would emit no textChanged, and the sample would be lost after a second's
        // wait.
        boardTexts.push_back(HandOverRig::workingText(1'000'000 + i));
        directTexts.push_back(QString::fromStdU16String(HandOverRig::workingText(1'500'000 + i)));
    }

    // Must be on before the first sample: without it the hook leaves arrivalCount alone and each
    // wait for an arrival would run out.
    rig.recording = true;
    const std::int64_t guiCpuStart = rig.probe.runNanoseconds(rig.guiThread);
    for (int i = 0; i < samples; ++i) {
        // Both ways touch every line equally often and equally long after
        // its last change, so that neither finds it warmer than the other.
        const auto index = static_cast<std::size_t>(i);
        if (i % 2 == 0) {
            sampleBoard(i % QtStatusBoard::lineCount, boardTexts[index]);
            sampleQtHandOver((i + QtStatusBoard::lineCount / 2) % QtStatusBoard::lineCount, directTexts[index]);
        } else {
            sampleQtHandOver((i + QtStatusBoard::lineCount / 2) % QtStatusBoard::lineCount, directTexts[index]);
            sampleBoard(i % QtStatusBoard::lineCount, boardTexts[index]);
        }
        sampleQueuedCall();
        sampleFloor(eventFd, eventFdLatency, eventFdWakeCost);
        sampleFloor(condition, conditionLatency, conditionWakeCost);
    }
    // The difference spans the whole loop. With 3000 samples it is divided by 6000, as each pass
    // makes two text changes.
    const std::int64_t guiCpu = rig.probe.runNanoseconds(rig.guiThread) - guiCpuStart;
    rig.recording = false;
    // Half the changes came through the board, half through the bare lambda.
    guiCpuPerSparseChange = static_cast<double>(guiCpu) / (2.0 * samples);
}

// Every sample starts after a pause long enough for the woken thread to have
// finished its work, repaint included, and gone back to sleep.
void LatencyFigure::sampleBoard(int position, const std::u16string& text)
{
    rig.spacedPause(1500, 2500);
    rig.waitUntilAsleep(rig.guiThread);
    // The current count is also the index of the next arrival: if it is 7, the hook writes slot 7
    // and raises the count to 8.
    const int before = rig.arrivalCount.load(std::memory_order_acquire);
    const std::int64_t start = BenchClock::now();
    rig.board.setStatusText(position, text);
    // Read as soon as the call returns, so the worker's own cost is kept apart from the latency,
    // which ends on the GUI thread.
    const std::int64_t handedOver = BenchClock::now();
    // A late arrival adds neither latency nor cost; waitForArrival has already counted the loss.
    if (!rig.waitForArrival(before))
        return;
    handOverLatency.add(static_cast<double>(rig.arrivals[static_cast<std::size_t>(before)] - start));
    costAsleep.add(static_cast<double>(handedOver - start));
}

// The least a hand-over through Qt can do: a queued lambda that sets the
// text itself, with no queue of changes and no lock.
void LatencyFigure::sampleQtHandOver(int position, const QString& text)
{
    rig.spacedPause(1500, 2500);
    rig.waitUntilAsleep(rig.guiThread);
    const int before = rig.arrivalCount.load(std::memory_order_acquire);
    // Looked up before the clock starts, so that finding the line is not timed.
    QLineEdit* line = rig.board.statusLines()[static_cast<std::size_t>(position)];
    const std::int64_t start = BenchClock::now();
    QMetaObject::invokeMethod(
        &rig.guiContext,
        [this, line, text] {
            lambdaStart.store(BenchClock::now(), std::memory_order_relaxed);
            // textChanged is emitted inside setText, so the arrival is stamped before the cursor
            // moves and the cursor call stays out of both latencies.
            line->setText(text);
            line->setCursorPosition(0);
        },
        Qt::QueuedConnection);
    if (!rig.waitForArrival(before))
        return;
    const std::int64_t arrived = rig.arrivals[static_cast<std::size_t>(before)];
    qtHandOverLatency.add(static_cast<double>(arrived - start));
    // Splits the same sample: an arrival 40 µs after the start, with the lambda entered at 30 µs,
    // leaves 10 µs for setText. The relaxed load suffices because waitForArrival has already read
    // the count with acquire order.
    setTextLatency.add(static_cast<double>(arrived - lambdaStart.load(std::memory_order_relaxed)));
}

// Qt's own part: the queued call that wakes the GUI thread, doing nothing.
void LatencyFigure::sampleQueuedCall()
{
    rig.spacedPause(1500, 2500);
    rig.waitUntilAsleep(rig.guiThread);
    // This call changes no text, so the rig's hook never sees it and it needs a counter of its
    // own.
    const int before = queuedCallCount.load(std::memory_order_acquire);
    const std::int64_t start = BenchClock::now();
    QMetaObject::invokeMethod(
        &rig.guiContext,
        [this] {
            queuedCallArrival.store(BenchClock::now(), std::memory_order_relaxed);
            queuedCallCount.fetch_add(1, std::memory_order_release);
        },
        Qt::QueuedConnection);
    // Added before the wait, so the cost of the call is kept even when its arrival turns out late.
    queuedCallCost.add(static_cast<double>(BenchClock::now() - start));
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (queuedCallCount.load(std::memory_order_acquire) == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50us);
    // A last look at the counter decides, since the lambda may have run just as the deadline
    // passed.
    if (queuedCallCount.load(std::memory_order_acquire) == before) {
        ++rig.lateSamples;
        return;
    }
    queuedCallLatency.add(static_cast<double>(queuedCallArrival.load(std::memory_order_relaxed) - start));
}

void LatencyFigure::sampleFloor(WakeUpFloor& floor, Samples& latency, Samples& wakeCost)
{
    rig.spacedPause(1500, 2500);
    // Here the floor's own sleeper is the thread to be woken, so its state is checked and not the
    // GUI thread's.
    rig.waitUntilAsleep(floor.sleeperId());
    const WakeUpFloor::Sample sample = floor.sample();
    latency.add(static_cast<double>(sample.latency));
    wakeCost.add(static_cast<double>(sample.wakeCost));
}

void LatencyFigure::report() const
{
    Report::heading("1. Hand-over latency: worker's setStatusText -> text in the QLineEdit (textChanged), GUI "
                    "thread asleep in EventQueue::waitForNextEvent");
    Report::note("each sample 1.5-2.5 ms after the previous, the woken thread checked asleep (state S) first; "
                 + std::to_string(rig.asleepRetries) + " extra waits for sleep, " + std::to_string(rig.lateSamples)
                 + " samples lost");
    Report::columns("µs");
    Report::row("hand-over (QtStatusBoard)", handOverLatency, BenchClock::microsecond);
    Report::row("Qt hand-over: queued lambda doing setText", qtHandOverLatency, BenchClock::microsecond);
    Report::row("  of it: setText up to textChanged", setTextLatency, BenchClock::microsecond);
    Report::row("Qt queued call alone -> lambda runs", queuedCallLatency, BenchClock::microsecond);
    Report::row("floor: eventfd write -> thread in poll()", eventFdLatency, BenchClock::microsecond);
    Report::row("floor: condition variable notify -> waiter", conditionLatency, BenchClock::microsecond);
    // The faster floor at p99 is the yardstick, and a tie goes to the eventfd. With 50 µs and 60
    // µs the floor is 50 µs, so a hand-over p99 of 90 µs gives 1.80x and passes.
    const Samples& floor = eventFdLatency.p99() <= conditionLatency.p99() ? eventFdLatency : conditionLatency;
    // Compares addresses, not values, to learn which of the two sample sets the reference was
    // bound to.
    const std::string floorName = &floor == &eventFdLatency ? "eventfd" : "condition variable";
    Report::ratio("ratio hand-over / floor (" + floorName + ")", handOverLatency, floor);
    Report::ratio("ratio hand-over / Qt hand-over", handOverLatency, qtHandOverLatency);
    const double ratio = handOverLatency.p99() / floor.p99();
    Report::verdict("p99 within 2x the floor's p99", ratio <= 2.0, Report::format("%.2fx", ratio));
    Report::note("GUI-thread processor time per sparse hand-over, repaint and X flush included: "
                 + Report::format("%.1f µs", guiCpuPerSparseChange / BenchClock::microsecond));
}
