/*
 * Prices one text change on the GUI thread by timing whole bursts and dividing by their size. The
 * constructor prepares the texts, measure() alternates handed-over rounds with direct ones from
 * the driver thread, and report() prints the collected samples. In a handed-over round the two
 * threads take turns through atomic flags, and a countdown hooked into the rig's text changes
 * marks the end of the batch.
 */
#include "BurstFigure.h"

#include "BenchClock.h"
#include "HandOverRig.h"
#include "Report.h"

#include "ui/QtStatusBoard.h"

#include <QLineEdit>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

BurstFigure::BurstFigure(HandOverRig& rig, int rounds, int size)
    : rig(rig)
    , rounds(rounds)
    , size(size)
{
    for (int round = 0; round < rounds; ++round) {
        texts.emplace_back();
        qtTexts.emplace_back();
        for (int change = 0; change < size; ++change) {
            // Serials run on across rounds: with size 500, change 3 of round 2 gets serial 1003. A
            // line edit emits textChanged only when its text differs, so a repeated text would
            // leave the countdown short.
            texts.back().push_back(HandOverRig::workingText(round * size + change));
            qtTexts.back().push_back(QString::fromStdU16String(texts.back().back()));
        }
    }
}

void BurstFigure::measure()
{
    // Queued calls to one object run in the order they were posted, so the hook is in place before
    // the first round's slot.
    rig.onGuiThread([this] { rig.afterTextChange = [this] { countDownBatch(); }; });
    for (int round = 0; round < rounds; ++round) {
        // The order alternates so that neither way always finds the caches
        // warmed by the other.
        const bool directFirst = round % 2 == 1;
        if (directFirst)
            applyDirectRound(round);
        handOverRound(round);
        if (!directFirst)
            applyDirectRound(round);
    }
    rig.onGuiThread([this] { rig.afterTextChange = nullptr; });
}

void BurstFigure::countDownBatch()
{
    // Direct rounds change texts too; once a batch is complete the count is zero and those changes
    // pass uncounted.
    if (batchRemaining > 0 && --batchRemaining == 0) {
        batchCpuEnd = BenchClock::threadCpu();
        batchWallEnd = BenchClock::now();
        // Set last, because this store makes the plain time stamps visible to the driver.
        batchDone = true;
    }
}

// The GUI thread is held in a slot while the worker hands over the whole
// burst; from the moment the slot returns, the GUI thread's time is counted
// until its event loop has applied the last change of the burst, however the
// board wakes it.
void BurstFigure::handOverRound(int round)
{
    // Cleared before the slot is posted; a value left from the previous round would end a wait at
    // once.
    ready = false;
    posted = false;
    batchDone = false;
    rig.onGuiThread([this] {
        ready = true;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // Spinning keeps the event loop from running, so the burst piles up. The clocks are read
        // only afterwards, which leaves the spin out of the figure.
        while (!posted.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline) {
        }
        batchRemaining = size;
        batchCpuStart = BenchClock::threadCpu();
        batchWallStart = BenchClock::now();
    });
    rig.waitFor(ready, "the GUI thread to be held for a burst");
    for (const std::u16string& text : texts[static_cast<std::size_t>(round)]) {
        const int position = static_cast<int>(workerCost.count() % QtStatusBoard::lineCount);
        const std::int64_t start = BenchClock::now();
        rig.board.setStatusText(position, text);
        workerCost.add(static_cast<double>(BenchClock::now() - start));
    }
    posted = true;
    // Not fatal: a late round is counted in mismatches and adds no hand-over sample.
    if (!rig.waitFor(batchDone, "the GUI thread to apply a burst", false)) {
        ++mismatches;
        return;
    }
    // A batch of 2,500,000 ns over 500 changes becomes one sample of 5000 ns.
    handOverCpu.add(static_cast<double>(batchCpuEnd - batchCpuStart) / size);
    handOverWall.add(static_cast<double>(batchWallEnd - batchWallStart) / size);
    settle();
}

void BurstFigure::applyDirectRound(int round)
{
    stepDone = false;
    rig.onGuiThread([this, round] {
        applyBurstDirectly(round);
        applyBurstThroughBoard(round);
        stepDone = true;
    });
    rig.waitFor(stepDone, "the GUI thread to apply a burst directly");
    settle();
}

void BurstFigure::settle()
{
    // A thread that has not yet begun its repaint can still look asleep, so the pause comes before
    // the check.
    std::this_thread::sleep_for(20ms);
    rig.waitUntilAsleep(rig.guiThread);
}

void BurstFigure::applyBurstDirectly(int round)
{
    const std::vector<QString>& burst = qtTexts[static_cast<std::size_t>(round)];
    const std::int64_t cpuStart = BenchClock::threadCpu();
    const std::int64_t wallStart = BenchClock::now();
    for (std::size_t i = 0; i < burst.size(); ++i) {
        QLineEdit* line = rig.board.statusLines()[i % QtStatusBoard::lineCount];
        line->setText(burst[i]);
        line->setCursorPosition(0);
    }
    // Wall time is started last and stopped first, so its span lies inside the processor-time
    // span.
    const std::int64_t wall = BenchClock::now() - wallStart;
    const std::int64_t cpu = BenchClock::threadCpu() - cpuStart;
    directCpu.add(static_cast<double>(cpu) / size);
    directWall.add(static_cast<double>(wall) / size);
}

void BurstFigure::applyBurstThroughBoard(int round)
{
    const std::vector<std::u16string>& burst = texts[static_cast<std::size_t>(round)];
    const std::int64_t cpuStart = BenchClock::threadCpu();
    for (std::size_t i = 0; i < burst.size(); ++i)
        rig.board.setStatusText(static_cast<int>(i % QtStatusBoard::lineCount), burst[i]);
    boardCpu.add(static_cast<double>(BenchClock::threadCpu() - cpuStart) / size);
}

void BurstFigure::report() const
{
    Report::heading("3. GUI-thread cost per applied change, bursts of " + std::to_string(size)
                    + " changes posted while the GUI thread is held, " + std::to_string(rounds) + " rounds");
    Report::columns("µs per change");
    Report::row("hand-over batch, thread CPU time", handOverCpu, BenchClock::microsecond);
    Report::row("floor: setText + setCursorPosition(0), CPU", directCpu, BenchClock::microsecond);
    Report::row("setStatusText on the GUI thread, CPU", boardCpu, BenchClock::microsecond);
    Report::ratio("ratio hand-over / floor, CPU", handOverCpu, directCpu);
    Report::row("hand-over batch, wall time", handOverWall, BenchClock::microsecond);
    Report::row("floor: setText + setCursorPosition(0), wall", directWall, BenchClock::microsecond);
    Report::ratio("ratio hand-over / floor, wall", handOverWall, directWall);
    Report::note("rounds whose batch was not applied within 30 s: " + std::to_string(mismatches));
    // Medians keep one disturbed round from deciding: 5.5 µs against 5.0 µs gives 1.10x and
    // passes, 6.5 µs gives 1.30x and does not.
    const double ratio = handOverCpu.median() / directCpu.median();
    Report::verdict("at most 1.2x the direct changes (median CPU per change)", ratio <= 1.2,
                    Report::format("%.2fx", ratio));
}
