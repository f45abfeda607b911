/*
 * Compares the pauses between developers' texts with the sleeps they asked for. It first measures
 * bare sleeps, then runs one thread per developer against a timestamping board while a witness
 * thread records its own sleep overshoots. After the end-of-day signal all workers are joined, and
 * only then are the board's entries grouped by DayGaps and reported beside the floor and the
 * witness.
 */
#include "BenchClock.h"
#include "DayGaps.h"
#include "Report.h"
#include "Samples.h"
#include "SleepWitness.h"
#include "TimedSleeper.h"
#include "TimestampBoard.h"

#include "office/BuildThread.h"
#include "office/CoffeeMachine.h"
#include "office/Developer.h"
#include "office/OfficeServices.h"
#include "office/SharedRandomSource.h"
#include "office/ThreadSleeper.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Samples are kept in nanoseconds; these two scale limits and turn values into the unit printed.
constexpr double millisecond = 1e6;
constexpr double microsecond = 1e3;

// The overshoot of a bare 300 ms sleep, with nothing else running.
Samples sleepFloor(int count)
{
    Samples overshoot;
    for (int i = 0; i < count; ++i) {
        const std::int64_t start = BenchClock::now();
        std::this_thread::sleep_for(300ms);
        overshoot.add(static_cast<double>(BenchClock::now() - start) - 300 * millisecond);
    }
    return overshoot;
}

} // namespace

// Runs one real working day of the office, with the real machine, developers,
// sleeper and random source, on a board that timestamps every text; the day
// ends after the given number of seconds, as if the button had been pressed.
int main(int argc, char* argv[])
{
    const int secondsBeforeEndOfDay = argc > 1 ? std::stoi(argv[1]) : 15;
    const int floorCount = argc > 2 ? std::stoi(argv[2]) : 20;

    // Taken before the machine, the developers and the witness exist, so that none of their
    // threads can disturb it.
    const Samples floor = sleepFloor(floorCount);

    TimestampBoard board;
    ThreadSleeper threadSleeper;
    TimedSleeper sleeper(threadSleeper);
    SharedRandomSource random;
    const OfficeServices services{board, sleeper, random};
    CoffeeMachine machine(services);
    machine.Create();
    const std::array<std::u16string, 10> names = {u"Vendel", u"Quobin",   u"Trazzler", u"Mirrowen", u"Felgar",
                                                  u"Oskrit", u"Palveyor", u"Zunder",   u"Drumbel",  u"Kestl"};
    // Each worker receives a raw pointer to its developer. Holding them by unique_ptr keeps those
    // addresses fixed when the vector grows, and the team outlives the workers because they are
    // joined below.
    std::vector<std::unique_ptr<Developer>> team;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        team.push_back(std::make_unique<Developer>(services));
        team.back()->Create(names[static_cast<std::size_t>(i)], i, machine);
    }
    // Started before the day's first timestamp, so that its samples cover the whole day.
    SleepWitness witness(10ms);
    const std::int64_t dayStart = BenchClock::now();
    std::vector<std::thread> workers;
    for (const auto& developer : team)
        workers.emplace_back(BuildThread, developer.get());
    std::this_thread::sleep_for(std::chrono::seconds(secondsBeforeEndOfDay));
    Developer::SignalEOB(board);
    // The developers finish their day after the signal, so the measured day is longer than the
    // seconds given on the command line.
    for (std::thread& worker : workers)
        worker.join();
    const double dayLength = static_cast<double>(BenchClock::now() - dayStart) / 1e9;
    witness.stop();

    // Read after the joins, when no developer can add another text.
    const std::vector<TimestampBoard::Entry> entries = board.entries();
    const DayGaps gaps(entries);
    Report::heading("6. Timing fidelity over a real day: gap between a developer's successive texts minus the "
                    "sleep asked for");
    Report::note(Report::format("day of %.1f s, end of day after ", dayLength) + std::to_string(secondsBeforeEndOfDay)
                 + " s, " + std::to_string(entries.size()) + " texts; " + std::to_string(gaps.machineWaits())
                 + " gaps that include a wait for the machine left out, " + std::to_string(gaps.unknownGaps())
                 + " unclassified");
    Report::columns("µs overshoot");
    // A kind passes if its 99th percentile is below 2 ms: 1.9 ms passes, 2.0 ms does not. Kinds
    // without a gap are skipped, as they have no percentile to judge, and so cannot fail the
    // verdict.
    bool met = true;
    double worstP99 = 0;
    for (const DayGaps::Kind& kind : gaps.kinds()) {
        Report::row(kind.name + " (" + std::to_string(kind.sleepMilliseconds) + " ms)", kind.overshoot, microsecond);
        if (kind.overshoot.count() > 0) {
            worstP99 = std::max(worstP99, kind.overshoot.p99());
            met = met && kind.overshoot.p99() < 2 * millisecond;
        }
    }
    Report::row("every fixed gap", gaps.allOvershoots(), microsecond);
    Report::row("floor: sleep_for(300 ms) alone", floor, microsecond);
    Report::ratio("ratio every fixed gap / floor", gaps.allOvershoots(), floor);
    Report::row("witness: sleep_for(10 ms) on a spare thread all day", witness.overshoots(), microsecond);
    // Each outlier is set beside the witness's worst overshoot around the moment the gap ended. If
    // the witness was late then too, the delay was probably not peculiar to that developer's
    // thread.
    for (const DayGaps::Outlier& outlier : gaps.outliers()) {
        constexpr std::int64_t span = 20'000'000;
        Report::note(
            Report::format("over 1 ms: %.1f s into the day, ", static_cast<double>(outlier.end - dayStart) / 1e9)
            + "developer " + std::to_string(outlier.position) + ", " + outlier.kind
            + Report::format(", %.0f µs over; ", outlier.overshoot / microsecond)
            + Report::format("the witness's worst within 20 ms of it: %.0f µs",
                             witness.worstNear(outlier.end, span) / microsecond));
    }
    Report::verdict("p99 overshoot below 2 ms for every kind", met,
                    Report::format("worst p99 %.0f µs", worstP99 / microsecond));
    std::fflush(stdout);
}
