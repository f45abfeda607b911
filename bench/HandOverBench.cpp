/*
 * Measures what it costs a worker to hand a status text to the GUI thread and how long the text
 * takes to reach its line edit. The GUI thread waits in the event queue inside run(), while a
 * driver thread goes through the phases in turn, posting work to it and waiting on atomic flags. A
 * textChanged handler stamps and counts arrivals, and the phases pair each change with its time
 * through those counters. Call report() after run(), which has joined the driver by then.
 */
#include "HandOverBench.h"

#include "BenchClock.h"
#include "Report.h"
#include "WakeUpFloor.h"

#include "office/Developer.h"
#include "ui/Event.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/QtStatusBoard.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Samples are kept in nanoseconds; dividing by this gives the microseconds that are printed.
constexpr double microsecond = 1000.0;
constexpr int lineCount = QtStatusBoard::lineCount;

// Widens each char to one UTF-16 unit, which is right only for 7-bit text.
std::u16string ascii(const std::string& text)
{
    return {text.begin(), text.end()};
}

// A working text as long as the program's, unique by its serial number so
// that no change repeats the text its line already shows.
std::u16string workingText(int serial)
{
    // Cycles through 1 to 199, so the bar has 1 to 20 marks: serial 57 gives 58 ml and six marks.
    // The serial at the end of the text keeps two texts with equal amounts apart.
    const int millilitres = 1 + serial % 199;
    return ascii("Mirrowen is happily working. Coffee left: " + std::string(millilitres / 10 + 1, '#') + " ( "
                 + std::to_string(millilitres) + " ml). #" + std::to_string(serial));
}

// Names the widget holding the focus for the report. Widgets other than the status lines and the
// button are given by their Qt class name.
std::string describe(const QWidget* widget, const QtStatusBoard& board)
{
    if (!widget)
        return "no widget";
    for (int i = 0; i < lineCount; ++i) {
        if (widget == board.statusLines()[i])
            return "status line " + std::to_string(i);
    }
    if (widget == board.button())
        return "the end-of-day button";
    return widget->metaObject()->className();
}

} // namespace

// Must run on the GUI thread: gettid() here is what later identifies that thread to the probe, and
// guiContext takes the thread it is created on as the one its queued calls run on. The arrivals
// array has two slots per latency sample, one for the board's change and one for the direct one,
// and keeps its size while the handler writes to it.
HandOverBench::HandOverBench(MainWindow& window, QtStatusBoard& board, EventQueue& queue, Settings settings)
    : window(window)
    , board(board)
    , queue(queue)
    , settings(settings)
    , probe(getpid())
    , guiThread(gettid())
    , arrivals(2 * static_cast<std::size_t>(settings.latencySamples))
{
    for (QLineEdit* line : board.statusLines()) {
        QObject::connect(line, &QLineEdit::textChanged, &guiContext, [this] {
            if (recording.load(std::memory_order_relaxed)) {
                // Only the GUI thread writes this counter, so a relaxed read is enough here. The
                // release store below publishes the timestamp along with the new count, so a
                // driver that sees the count may read the slot.
                const int index = arrivalCount.load(std::memory_order_relaxed);
                if (index < static_cast<int>(arrivals.size()))
                    arrivals[static_cast<std::size_t>(index)] = BenchClock::now();
                arrivalCount.store(index + 1, std::memory_order_release);
            }
            // Counts changes in all phases, recorded or not; the modal and busy phases work with
            // differences of it.
            changedCount.fetch_add(1, std::memory_order_release);
            // Stays 0 except while a handed-over burst is being applied, so other changes pass by.
            // With a burst of 100 the hundredth change brings it to 0 and takes the end times. The
            // flag is set last, so that the driver sees both times once it sees the flag.
            if (batchRemaining > 0 && --batchRemaining == 0) {
                batchCpuEnd = BenchClock::threadCpu();
                batchWallEnd = BenchClock::now();
                batchDone = true;
            }
        });
    }
    // All burst texts are built and converted before anything is timed, so that the direct way is
    // not charged for conversion. Serials run on across rounds: with bursts of 100, round 2 starts
    // at 200.
    for (int round = 0; round < settings.burstRounds; ++round) {
        burstTexts.emplace_back();
        burstQtTexts.emplace_back();
        for (int change = 0; change < settings.burstSize; ++change) {
            burstTexts.back().push_back(workingText(round * settings.burstSize + change));
            burstQtTexts.back().push_back(QString::fromStdU16String(burstTexts.back().back()));
        }
    }
}

void HandOverBench::run()
{
    // The measuring has to happen on a second thread, because this one is the receiver whose
    // waking is measured.
    std::thread driver([this] { drive(); });
    // The GUI thread does what the program's event loop does between events:
    // it sleeps in the event queue, applying handed-over changes meanwhile.
    for (;;) {
        // Other events are taken out and dropped. The driver posts the terminating one as its last
        // act, so the join below does not wait long.
        if (queue.waitForNextEvent().kind == EventKind::AppTerminate)
            break;
    }
    driver.join();
}

void HandOverBench::drive()
{
    // Kept so that the idle count can leave out the driver's own switches.
    driverThread = gettid();
    measureLatency();
    measureWhileModal();
    measureWhileBusy();
    measureBursts();
    // Has to come last, since it ends the day and hides the button on the board that the other
    // phases use.
    probeIdleFocus();
    // Queued calls to one object run in the order they were posted, so the loop ends only after
    // the earlier ones have run.
    onGuiThread([this] { queue.post({EventKind::AppTerminate}); });
}

void HandOverBench::measureLatency()
{
    // Two independent ways to wake a sleeping thread serve as floors; the report compares against
    // the faster one.
    WakeUpFloor eventFd(WakeUpFloor::Mechanism::EventFd);
    WakeUpFloor condition(WakeUpFloor::Mechanism::ConditionVariable);
    std::vector<std::u16string> boardTexts;
    std::vector<QString> directTexts;
    for (int i = 0; i < settings.latencySamples; ++i) {
        // Texts are prepared outside the timed calls. The serial ranges start far apart so that
        // board, direct and later held samples do not produce the same text.
        boardTexts.push_back(workingText(1'000'000 + i));
        directTexts.push_back(QString::fromStdU16String(workingText(1'500'000 + i)));
    }

    recording = true;
    // Read before and after the loop, so the difference covers all that the GUI thread does
    // meanwhile, repaints included.
    const std::int64_t guiCpuStart = probe.runNanoseconds(guiThread);
    for (int i = 0; i < settings.latencySamples; ++i) {
        // Both ways touch every line equally often and equally long after
        // its last change, so that neither finds it warmer than the other.
        const auto index = static_cast<std::size_t>(i);
        if (i % 2 == 0) {
            sampleBoard(i % lineCount, boardTexts[index]);
            sampleQtHandOver((i + lineCount / 2) % lineCount, directTexts[index]);
        } else {
            sampleQtHandOver((i + lineCount / 2) % lineCount, directTexts[index]);
            sampleBoard(i % lineCount, boardTexts[index]);
        }
        sampleQueuedCall();
        sampleFloor(eventFd, eventFdLatency, eventFdWakeCost);
        sampleFloor(condition, conditionLatency, conditionWakeCost);
    }
    const std::int64_t guiCpu = probe.runNanoseconds(guiThread) - guiCpuStart;
    // Later phases need only the total count, so their changes leave the arrival slots alone.
    recording = false;
    // Half the changes came through the board, half through the bare lambda.
    guiCpuPerSparseChange = static_cast<double>(guiCpu) / (2.0 * settings.latencySamples);
}

// Every sample starts after a pause long enough for the woken thread to have
// finished its work, repaint included, and gone back to sleep.
void HandOverBench::sampleBoard(int position, const std::u16string& text)
{
    spacedPause(1500, 2500);
    waitUntilAsleep(guiThread);
    // The count so far is also the index of the slot the next change will fill: after 12 arrivals
    // the sample is found in slot 12. It must be read before the hand-over, or a quick arrival
    // would already be included.
    const int before = arrivalCount.load(std::memory_order_acquire);
    const std::int64_t start = BenchClock::now();
    board.setStatusText(position, text);
    // Splits the sample in two: up to here is the worker's cost, while the latency runs from the
    // same start to the stamp taken on the GUI thread.
    const std::int64_t handedOver = BenchClock::now();
    // A change that does not arrive in time is counted by waitForArrival and leaves both sample
    // sets untouched, so their counts stay equal.
    if (!waitForArrival(before))
        return;
    handOverLatency.add(static_cast<double>(arrivals[static_cast<std::size_t>(before)] - start));
    costAsleep.add(static_cast<double>(handedOver - start));
}

// The least a hand-over through Qt can do: a queued lambda that sets the
// text itself, with no queue of changes and no lock.
void HandOverBench::sampleQtHandOver(int position, const QString& text)
{
    spacedPause(1500, 2500);
    waitUntilAsleep(guiThread);
    const int before = arrivalCount.load(std::memory_order_acquire);
    QLineEdit* line = board.statusLines()[static_cast<std::size_t>(position)];
    const std::int64_t start = BenchClock::now();
    QMetaObject::invokeMethod(
        &guiContext,
        [this, line, text] {
            // A relaxed store is enough, because setText raises textChanged before it returns and
            // the handler's release store publishes this value too. For the same reason the
            // arrival is stamped before the cursor is moved, and the cursor's cost is not part of
            // the latency.
            lambdaStart.store(BenchClock::now(), std::memory_order_relaxed);
            line->setText(text);
            line->setCursorPosition(0);
        },
        Qt::QueuedConnection);
    if (!waitForArrival(before))
        return;
    const std::int64_t arrived = arrivals[static_cast<std::size_t>(before)];
    // The whole way from the driver's call to textChanged; the next line keeps only the part spent
    // after the lambda began.
    qtHandOverLatency.add(static_cast<double>(arrived - start));
    setTextLatency.add(static_cast<double>(arrived - lambdaStart.load(std::memory_order_relaxed)));
}

// Qt's own part: the queued call that wakes the GUI thread, doing nothing.
void HandOverBench::sampleQueuedCall()
{
    spacedPause(1500, 2500);
    waitUntilAsleep(guiThread);
    const int before = queuedCallCount.load(std::memory_order_acquire);
    const std::int64_t start = BenchClock::now();
    QMetaObject::invokeMethod(
        &guiContext,
        [this] {
            // The time is stored before the count is raised with release order, so a driver that
            // sees the new count also sees the time.
            queuedCallArrival.store(BenchClock::now(), std::memory_order_relaxed);
            queuedCallCount.fetch_add(1, std::memory_order_release);
        },
        Qt::QueuedConnection);
    // Taken as soon as the call returns, so it holds only the cost to the sender, whether or not
    // the lambda has run yet.
    queuedCallCost.add(static_cast<double>(BenchClock::now() - start));
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    // The lambda takes the arrival time itself, so the 50 µs polling step delays only the driver
    // and does not enter the latency.
    while (queuedCallCount.load(std::memory_order_acquire) == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50us);
    // Checked again because the loop can also end by the deadline. A lost call gives no latency,
    // though its cost has been recorded already.
    if (queuedCallCount.load(std::memory_order_acquire) == before) {
        ++lateSamples;
        return;
    }
    queuedCallLatency.add(static_cast<double>(queuedCallArrival.load(std::memory_order_relaxed) - start));
}

void HandOverBench::sampleFloor(WakeUpFloor& floor, Samples& latency, Samples& wakeCost)
{
    spacedPause(1500, 2500);
    // The thread to be woken here is the floor's own sleeper, not the GUI thread, but it gets the
    // same pause and check as the other samples.
    waitUntilAsleep(floor.sleeperId());
    const WakeUpFloor::Sample sample = floor.sample();
    latency.add(static_cast<double>(sample.latency));
    wakeCost.add(static_cast<double>(sample.wakeCost));
}

bool HandOverBench::waitForArrival(int before)
{
    // Gives up after one second, so that a lost change costs one sample and not the whole run.
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (arrivalCount.load(std::memory_order_acquire) == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50us);
    // Looks once more at the count, since the change may have arrived just as the deadline passed;
    // only a true miss is counted as late.
    if (arrivalCount.load(std::memory_order_acquire) != before)
        return true;
    ++lateSamples;
    return false;
}

void HandOverBench::measureWhileModal()
{
    onGuiThread([this] {
        // The watcher must be armed before the box is shown, because show() returns only after the
        // box is dismissed. Until then the box's own event loop runs the timer, and the line after
        // show() marks the end.
        QTimer::singleShot(0, &guiContext, [this] { watchForModalBox(); });
        MessageBox::show(&window, QStringLiteral("Measuring the hand-over behind a modal box."), false);
        modalClosed = true;
    });
    // Without this wait the first samples could be taken before the box is open and would measure
    // the ordinary state.
    waitFor(modalUp, "the modal box to be open");
    const int changedBefore = changedCount.load(std::memory_order_acquire);
    for (int i = 0; i < settings.heldSamples; ++i) {
        const std::u16string text = workingText(2'000'000 + i);
        spacedPause(200, 600);
        const std::int64_t start = BenchClock::now();
        board.setStatusText(i % lineCount, text);
        // Only the time inside the call is kept; nothing waits for the text to arrive, which is
        // counted for the phase as a whole.
        costModal.add(static_cast<double>(BenchClock::now() - start));
    }
    // The box is found and dismissed from a timer on the GUI thread, which
    // runs inside the box's own event loop.
    onGuiThread([this] {
        QTimer::singleShot(0, &guiContext, [] {
            // The lookup is repeated when the timer fires, and the cast gives null if no dialog is
            // active, in which case nothing is dismissed.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
    });
    waitFor(modalClosed, "the modal box to be dismissed");
    appliedWhileModal = changedCount.load(std::memory_order_acquire) - changedBefore;
}

void HandOverBench::watchForModalBox()
{
    if (QApplication::activeModalWidget()) {
        modalUp = true;
        return;
    }
    // The box may not be open yet when the timer fires, so the check is repeated every millisecond
    // until Qt reports an active modal widget.
    QTimer::singleShot(1, &guiContext, [this] { watchForModalBox(); });
}

void HandOverBench::measureWhileBusy()
{
    onGuiThread([this] {
        // Set from inside the slot, so the driver starts only once the GUI thread is really held.
        busyUp = true;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // Spins without returning to the event loop, so queued work cannot run in the meantime.
        // The 30 s limit frees the thread even if the release does not come.
        while (!busyRelease.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
        }
    });
    waitFor(busyUp, "the GUI thread to be in its busy slot");
    const int changedBefore = changedCount.load(std::memory_order_acquire);
    for (int i = 0; i < settings.heldSamples; ++i) {
        const std::u16string text = workingText(3'000'000 + i);
        spacedPause(200, 600);
        const std::int64_t start = BenchClock::now();
        board.setStatusText(i % lineCount, text);
        costBusy.add(static_cast<double>(BenchClock::now() - start));
    }
    // Taken before the release, so it tells how many changes got through while the slot was still
    // running.
    appliedWhileBusy = changedCount.load(std::memory_order_acquire) - changedBefore;
    const std::int64_t released = BenchClock::now();
    busyRelease = true;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits until all held samples have been applied, or five seconds at most. The catch-up time
    // is found by polling and so includes up to about one polling sleep.
    while (changedCount.load(std::memory_order_acquire) - changedBefore < settings.heldSamples
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50us);
    busyCatchUpMicroseconds = static_cast<double>(BenchClock::now() - released) / microsecond;
    appliedAfterBusy = changedCount.load(std::memory_order_acquire) - changedBefore;
}

void HandOverBench::measureBursts()
{
    for (int round = 0; round < settings.burstRounds; ++round) {
        // The order alternates so that neither way always finds the caches
        // warmed by the other.
        const bool directFirst = round % 2 == 1;
        if (directFirst)
            applyDirectRound(round);
        handOverRound(round);
        if (!directFirst)
            applyDirectRound(round);
    }
}

// The GUI thread is held in a slot while the worker hands over the whole
// burst; from the moment the slot returns, the GUI thread's time is counted
// until its event loop has applied the last change of the burst, however the
// board wakes it.
void HandOverBench::handOverRound(int round)
{
    // Cleared before the slot is posted; a flag left set by the last round would let the waits
    // below pass at once.
    burstReady = false;
    burstPosted = false;
    batchDone = false;
    onGuiThread([this] {
        burstReady = true;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!burstPosted.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
        }
        // Armed only after the whole burst has been posted, and the clocks are read after that, so
        // the spinning is not charged to the burst. The counter is set and counted down on the GUI
        // thread alone and needs no atomic.
        batchRemaining = settings.burstSize;
        batchCpuStart = BenchClock::threadCpu();
        batchWallStart = BenchClock::now();
    });
    waitFor(burstReady, "the GUI thread to be held for a burst");
    for (const std::u16string& text : burstTexts[static_cast<std::size_t>(round)]) {
        const int position = static_cast<int>(costBurst.count() % lineCount);
        const std::int64_t start = BenchClock::now();
        board.setStatusText(position, text);
        costBurst.add(static_cast<double>(BenchClock::now() - start));
    }
    // Releases the GUI thread. From here its own clock readings time the batch, and the driver
    // only waits.
    burstPosted = true;
    // Not fatal here: if a change raised no textChanged the countdown would not reach 0, so the
    // round is counted as a mismatch and gives no samples.
    if (!waitFor(batchDone, "the GUI thread to apply a burst", false)) {
        ++burstMismatches;
        return;
    }
    // Divided by the burst size to give a cost per change: 2 ms for 100 changes is recorded as 20
    // µs. The plain end times may be read because batchDone was seen first.
    burstHandOverCpu.add(static_cast<double>(batchCpuEnd - batchCpuStart) / settings.burstSize);
    burstHandOverWall.add(static_cast<double>(batchWallEnd - batchWallStart) / settings.burstSize);
    settle();
}

void HandOverBench::applyDirectRound(int round)
{
    guiStepDone = false;
    onGuiThread([this, round] {
        // Both ways run within one slot, back to back, so no event loop turn or repaint falls
        // between them.
        applyBurstDirectly(round);
        applyBurstThroughBoard(round);
        guiStepDone = true;
    });
    waitFor(guiStepDone, "the GUI thread to apply a burst directly");
    settle();
}

// Lets the GUI thread paint what the last step changed and fall asleep, so
// that no repaint is left for the next measured step.
void HandOverBench::settle()
{
    std::this_thread::sleep_for(20ms);
    // The fixed pause alone does not prove that painting is over, so the thread's state is checked
    // as well.
    waitUntilAsleep(guiThread);
}

void HandOverBench::applyBurstDirectly(int round)
{
    const std::vector<QString>& texts = burstQtTexts[static_cast<std::size_t>(round)];
    const std::int64_t cpuStart = BenchClock::threadCpu();
    const std::int64_t wallStart = BenchClock::now();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        QLineEdit* line = board.statusLines()[i % lineCount];
        // This raises textChanged just as a handed-over change does, so the handler's small cost
        // is in both figures and does not skew their ratio.
        line->setText(texts[i]);
        line->setCursorPosition(0);
    }
    const std::int64_t wall = BenchClock::now() - wallStart;
    const std::int64_t cpu = BenchClock::threadCpu() - cpuStart;
    burstDirectCpu.add(static_cast<double>(cpu) / settings.burstSize);
    burstDirectWall.add(static_cast<double>(wall) / settings.burstSize);
}

void HandOverBench::applyBurstThroughBoard(int round)
{
    const std::vector<std::u16string>& texts = burstTexts[static_cast<std::size_t>(round)];
    // Times the same texts and line order as the direct way, so that the difference shows what
    // setStatusText adds when it is called on the GUI thread itself.
    const std::int64_t cpuStart = BenchClock::threadCpu();
    const std::int64_t wallStart = BenchClock::now();
    for (std::size_t i = 0; i < texts.size(); ++i)
        board.setStatusText(static_cast<int>(i % lineCount), texts[i]);
    const std::int64_t wall = BenchClock::now() - wallStart;
    const std::int64_t cpu = BenchClock::threadCpu() - cpuStart;
    burstBoardCpu.add(static_cast<double>(cpu) / settings.burstSize);
    burstBoardWall.add(static_cast<double>(wall) / settings.burstSize);
}

void HandOverBench::probeIdleFocus()
{
    guiStepDone = false;
    onGuiThread([this] {
        // The active window is noted along with the focus, because a caret blinks only in a window
        // that is active.
        windowActive = QApplication::activeWindow() == &window;
        // The focus is described before and after each step, so that the report shows which step
        // moved it.
        focusAtStart = describe(QApplication::focusWidget(), board);
        // What the end-of-day button does to the board, on the GUI thread.
        Developer::SignalEOB(board);
        focusAfterSignal = describe(QApplication::focusWidget(), board);
        // What the last cup's return does once the workers have gone.
        board.hideButton();
        focusAfterHide = describe(QApplication::focusWidget(), board);
        cursorFlashTime = QApplication::cursorFlashTime();
        guiStepDone = true;
    });
    waitFor(guiStepDone, "the GUI thread to end the day");

    std::vector<ProcessProbe::Thread> others;
    for (const ProcessProbe::Thread& thread : probe.threads()) {
        // The list is taken once and used for both spans, so the two totals cover the same
        // threads.
        if (thread.id != guiThread && thread.id != driverThread) {
            others.push_back(thread);
            otherThreadNames += (otherThreadNames.empty() ? "" : ", ") + thread.name;
        }
    }
    constexpr auto settle = 500ms;
    constexpr auto sampleSpan = 3s;
    // Lets the work caused by the last step die down before counting begins.
    std::this_thread::sleep_for(settle);
    std::int64_t gui = probe.switches(guiThread).total();
    std::int64_t other = wakeUpsOfOtherThreads(others);
    std::this_thread::sleep_for(sampleSpan);
    // The counters only grow, so the difference is the number of switches in the span: 120 before
    // and 126 after gives 6.
    guiWakeUpsFocused = probe.switches(guiThread).total() - gui;
    otherWakeUpsFocused = wakeUpsOfOtherThreads(others) - other;

    guiStepDone = false;
    onGuiThread([this] {
        // There may be no focused widget, and then the second span simply repeats the first one's
        // conditions. Otherwise the difference between the spans shows what the focus costs at
        // idle.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        guiStepDone = true;
    });
    waitFor(guiStepDone, "the GUI thread to clear the focus");
    std::this_thread::sleep_for(settle);
    gui = probe.switches(guiThread).total();
    other = wakeUpsOfOtherThreads(others);
    std::this_thread::sleep_for(sampleSpan);
    guiWakeUpsCleared = probe.switches(guiThread).total() - gui;
    otherWakeUpsCleared = wakeUpsOfOtherThreads(others) - other;
}

std::int64_t HandOverBench::wakeUpsOfOtherThreads(const std::vector<ProcessProbe::Thread>& threads) const
{
    // Adds up running totals, so a single result means little; callers subtract an earlier sum
    // from a later one.
    std::int64_t total = 0;
    for (const ProcessProbe::Thread& thread : threads)
        total += probe.switches(thread.id).total();
    return total;
}

void HandOverBench::onGuiThread(std::function<void()> work)
{
    // Returns at once, before the work has run. Callers that need its effect wait for a flag which
    // the work sets, and the queued connection makes it run in the GUI thread's event loop.
    QMetaObject::invokeMethod(&guiContext, std::move(work), Qt::QueuedConnection);
}

bool HandOverBench::waitFor(const std::atomic<bool>& flag, const char* what, bool fatal)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // The acquire load pairs with the store that sets the flag, so plain values written before the
    // flag can be read once this returns true.
    while (!flag.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "hand-over bench: expected %s within 30 s\n", what);
            // Ends the process without destructors or exit handlers, which could hang or fail
            // while the GUI thread is still stuck. Without fatal, the caller gets false and
            // handles the miss itself.
            if (fatal)
                std::_Exit(1);
            return false;
        }
        std::this_thread::sleep_for(100us);
    }
    return true;
}

void HandOverBench::waitUntilAsleep(pid_t thread)
{
    // Tries at most 100 times, about 20 ms or a little more, then goes on even if the thread is
    // still awake. The retries are counted so that the report can show how often the pause was too
    // short.
    for (int attempt = 0; attempt < 100 && probe.state(thread) != 'S'; ++attempt) {
        ++asleepRetries;
        std::this_thread::sleep_for(200us);
    }
}

void HandOverBench::spacedPause(int fromMicroseconds, int toMicroseconds)
{
    // A small linear congruential step spreads the pauses so that samples do
    // not fall into step with any periodic activity.
    jitterState = jitterState * 1103515245u + 12345u;
    // Both ends are included: 1500 to 2500 gives a span of 1000, and the remainder by 1001 lies
    // between 0 and 1000. The upper bits are used because the low bits of such a generator repeat
    // after short periods.
    const int span = toMicroseconds - fromMicroseconds;
    std::this_thread::sleep_for(std::chrono::microseconds(fromMicroseconds + (jitterState >> 16) % (span + 1)));
}

void HandOverBench::report() const
{
    Report::heading("1. Hand-over latency: worker's setStatusText -> text in the QLineEdit (textChanged), GUI "
                    "thread asleep in EventQueue::waitForNextEvent");
    Report::note("each sample 1.5-2.5 ms after the previous, the woken thread checked asleep (state S) first; "
                 + std::to_string(asleepRetries) + " extra waits for sleep, " + std::to_string(lateSamples)
                 + " samples lost");
    Report::columns("µs");
    Report::row("hand-over (QtStatusBoard)", handOverLatency, microsecond);
    Report::row("Qt hand-over: queued lambda doing setText", qtHandOverLatency, microsecond);
    Report::row("  of it: setText up to textChanged", setTextLatency, microsecond);
    Report::row("Qt queued call alone -> lambda runs", queuedCallLatency, microsecond);
    Report::row("floor: eventfd write -> thread in poll()", eventFdLatency, microsecond);
    Report::row("floor: condition variable notify -> waiter", conditionLatency, microsecond);
    // The floor with the lower 99th percentile is chosen, which makes the verdict the stricter of
    // the two; on a tie it is the eventfd.
    const Samples& floor = eventFdLatency.p99() <= conditionLatency.p99() ? eventFdLatency : conditionLatency;
    const std::string floorName = &floor == &eventFdLatency ? "eventfd" : "condition variable";
    Report::ratio("ratio hand-over / floor (" + floorName + ")", handOverLatency, floor);
    Report::ratio("ratio hand-over / Qt hand-over", handOverLatency, qtHandOverLatency);
    // A hand-over of 30 µs over a floor of 20 µs gives 1.50 and passes; above 2.00 it fails.
    const double ratio = handOverLatency.p99() / floor.p99();
    Report::verdict("p99 within 2x the floor's p99", ratio <= 2.0, Report::format("%.2fx", ratio));
    Report::note("GUI-thread processor time per sparse hand-over, repaint and X flush included: "
                 + Report::format("%.1f µs", guiCpuPerSparseChange / microsecond));

    Report::heading("2. Hand-over cost on the worker: time spent inside setStatusText");
    Report::columns("µs");
    Report::row("GUI thread asleep (wakes it)", costAsleep, microsecond);
    Report::row("GUI thread inside a modal box (MessageBox::show)", costModal, microsecond);
    Report::row("GUI thread in a long busy slot", costBusy, microsecond);
    Report::row("burst, back to back, GUI thread held", costBurst, microsecond);
    Report::row("reference: Qt queued invokeMethod alone", queuedCallCost, microsecond);
    Report::row("reference: eventfd write alone", eventFdWakeCost, microsecond);
    Report::row("reference: condition variable notify alone", conditionWakeCost, microsecond);
    Report::note("changes applied by the modal box's own loop while it was open: " + std::to_string(appliedWhileModal)
                 + " of " + std::to_string(settings.heldSamples));
    Report::note("changes applied during the busy slot: " + std::to_string(appliedWhileBusy)
                 + "; after it: " + std::to_string(appliedAfterBusy) + " of " + std::to_string(settings.heldSamples)
                 + ", " + Report::format("%.0f µs after the release", busyCatchUpMicroseconds));
    bool fewMicroseconds = true;
    std::string medians;
    for (const auto& [name, samples] : {std::pair{"asleep", &costAsleep}, std::pair{"modal box", &costModal},
                                        std::pair{"busy slot", &costBusy}, std::pair{"burst", &costBurst}}) {
        // One state with a median above 5 µs turns the verdict for good, while the medians of all
        // four are still collected for the text.
        fewMicroseconds = fewMicroseconds && samples->median() <= 5 * microsecond;
        medians += (medians.empty() ? "" : ", ") + std::string(name) + " "
                   + Report::format("%.2f µs", samples->median() / microsecond);
    }
    Report::verdict("median a few µs at most (<= 5 µs) in every state", fewMicroseconds, medians);
    // The maximum is used here because a single call that waited for the GUI thread would vanish
    // in a median but stand out in the worst case.
    const double heldMaximum = std::max(costModal.max(), costBusy.max());
    Report::verdict("no blocking while the GUI thread is held: max < 1 ms (a block would last the whole hold, "
                    ">= 300 ms)",
                    heldMaximum < 1000 * microsecond, Report::format("max %.1f µs", heldMaximum / microsecond));

    Report::heading("3. GUI-thread cost per applied change, bursts of " + std::to_string(settings.burstSize)
                    + " changes posted while the GUI thread is held, " + std::to_string(settings.burstRounds)
                    + " rounds");
    Report::columns("µs per change");
    Report::row("hand-over batch, thread CPU time", burstHandOverCpu, microsecond);
    Report::row("floor: setText + setCursorPosition(0), CPU", burstDirectCpu, microsecond);
    Report::row("setStatusText on the GUI thread, CPU", burstBoardCpu, microsecond);
    Report::ratio("ratio hand-over / floor, CPU", burstHandOverCpu, burstDirectCpu);
    Report::row("hand-over batch, wall time", burstHandOverWall, microsecond);
    Report::row("floor: setText + setCursorPosition(0), wall", burstDirectWall, microsecond);
    Report::ratio("ratio hand-over / floor, wall", burstHandOverWall, burstDirectWall);
    Report::note("rounds whose batch was not applied within 30 s: " + std::to_string(burstMismatches));
    // Uses medians, so that a few disturbed rounds do not decide the verdict, and processor time,
    // so that being preempted is not counted as work.
    const double burstRatio = burstHandOverCpu.median() / burstDirectCpu.median();
    Report::verdict("at most 1.2x the direct changes (median CPU per change)", burstRatio <= 1.2,
                    Report::format("%.2fx", burstRatio));

    Report::heading("4a. Focus at the end of the day, in-process (the cause of the idle wake-ups in figure 4)");
    Report::note(std::string("window active: ") + (windowActive ? "yes" : "no") + "; focus at start: " + focusAtStart);
    Report::note("focus after Developer::SignalEOB (relabels and disables the button): " + focusAfterSignal);
    Report::note("focus after QtStatusBoard::hideButton: " + focusAfterHide);
    // Qt's flash time covers the caret both shown and hidden, hence the half: 1000 ms means a
    // toggle every 500 ms.
    Report::note("QApplication::cursorFlashTime: " + std::to_string(cursorFlashTime)
                 + " ms, so a focused line edit toggles its caret every " + std::to_string(cursorFlashTime / 2)
                 + " ms");
    Report::note("context switches in 3 s with that focus: GUI thread " + std::to_string(guiWakeUpsFocused)
                 + ", other threads (" + otherThreadNames + ") " + std::to_string(otherWakeUpsFocused));
    // To be read against the note before it: both spans have the same length and threads, and
    // differ in the focus.
    Report::note("context switches in 3 s after clearFocus() on it: GUI thread " + std::to_string(guiWakeUpsCleared)
                 + ", other threads " + std::to_string(otherWakeUpsCleared));
}
