/*
 * Measures how long a program takes to show its window and how much memory it peaks at, next to a
 * second program run the same way. main() calls launch() for both in turn; each call spawns one
 * process, watches it and appends its figures to the Launches it was handed. The two collected
 * sets then go to Report as rows and ratios, and their medians decide the verdict.
 */
#include "BenchClock.h"
#include "ChildProcess.h"
#include "MapWatcher.h"
#include "ProcessProbe.h"
#include "Report.h"
#include "Samples.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Divisors for Report::row: times are recorded in nanoseconds and memory in KiB, so 2,500,000 is
// shown as 2.5 ms and 20,480 as 20 MiB.
constexpr double millisecond = 1e6;
constexpr double mebibyte = 1024.0;
constexpr auto memoryDelay = 500ms;

// The sets can differ in size: a launch without a window adds only to failures, and toWorkers
// gains a value only if the workers were seen in time.
struct Launches {
    Samples toViewable;
    Samples peakAtViewable;
    Samples peakLater;
    Samples toWorkers;
    int failures = 0;
};

int threadsNamed(const ProcessProbe& probe, const std::string& name)
{
    int count = 0;
    for (const ProcessProbe::Thread& thread : probe.threads())
        count += thread.name == name ? 1 : 0;
    return count;
}

// One start of the program: from just before the process is spawned to its
// window being viewable, its peak resident memory then and half a second
// later, and (for a program with workers) until ten more threads of its own
// name run, which is the end of its start-up.
void launch(const std::string& program, const std::string& log, bool hasWorkers, Launches& launches)
{
    // Made before the start time is taken, so that setting up the watcher is not counted as
    // start-up.
    MapWatcher watcher;
    const std::int64_t start = BenchClock::now();
    ChildProcess child({program}, log);
    const ProcessProbe probe(child.id());
    const MapWatcher::Result viewable = watcher.waitForViewable(child.id(), 10s);
    if (!viewable.found) {
        ++launches.failures;
        return;
    }
    launches.toViewable.add(static_cast<double>(viewable.time - start));
    launches.peakAtViewable.add(static_cast<double>(probe.peakResidentKibibytes()));
    // Linux keeps at most 15 characters of a thread's name, so the file name is cut to match.
    // Without a slash, rfind gives npos, npos + 1 wraps to 0 and the whole string is used.
    const std::string name = program.substr(program.rfind('/') + 1).substr(0, 15);
    // A program without workers counts as done from the outset, so its loop only waits out the
    // same delay before the second memory reading.
    bool workersSeen = !hasWorkers;
    const auto later = std::chrono::steady_clock::now() + memoryDelay;
    while (std::chrono::steady_clock::now() < later) {
        // Eleven is the main thread plus ten workers, which inherit its name.
        if (!workersSeen && threadsNamed(probe, name) >= 11) {
            launches.toWorkers.add(static_cast<double>(BenchClock::now() - start));
            workersSeen = true;
        }
        std::this_thread::sleep_for(200us);
    }
    launches.peakLater.add(static_cast<double>(probe.peakResidentKibibytes()));
    child.end();
}

} // namespace

// Starts the program and the minimal window in turn, the given number of
// times each after one start of each that is not counted, on the display in
// DISPLAY, and compares start-up time and peak memory.
int main(int argc, char* argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RUNS LOG PROGRAM FLOOR\n", argv[0]);
        return 2;
    }
    const int runs = std::stoi(argv[1]);
    const std::string log = argv[2];
    const std::string program = argv[3];
    const std::string floorProgram = argv[4];

    // Filled but never reported, so that a first start that still has to load files from disk does
    // not distort the figures.
    Launches warmUp;
    launch(program, log, true, warmUp);
    launch(floorProgram, log, false, warmUp);
    Launches measured;
    Launches floor;
    for (int run = 0; run < runs; ++run) {
        // The order flips on each run, so neither program always follows the other: three runs go
        // program, floor, floor, program, program, floor.
        if (run % 2 == 0) {
            launch(program, log, true, measured);
            launch(floorProgram, log, false, floor);
        } else {
            launch(floorProgram, log, false, floor);
            launch(program, log, true, measured);
        }
    }

    Report::heading("5. Start-up: exec -> main window viewable, and peak resident memory (VmHWM)");
    Report::note(std::to_string(runs) + " starts of each, alternating, after one uncounted start of each; "
                 + std::to_string(measured.failures + floor.failures) + " starts without a window");
    Report::note("time: from just before posix_spawn to the X MapNotify after which the window with the child's "
                 "_NET_WM_PID is viewable (event-driven, resolution ~0.1 ms)");
    Report::columns("ms");
    Report::row("perkaroo: exec -> window viewable", measured.toViewable, millisecond);
    Report::row("floor: minimal QMainWindow, exec -> viewable", floor.toViewable, millisecond);
    Report::ratio("ratio perkaroo / floor", measured.toViewable, floor.toViewable);
    Report::row("perkaroo: exec -> ten worker threads running", measured.toWorkers, millisecond);
    Report::columns("MiB");
    Report::row("perkaroo: VmHWM when viewable", measured.peakAtViewable, mebibyte);
    Report::row("floor: VmHWM when viewable", floor.peakAtViewable, mebibyte);
    Report::row("perkaroo: VmHWM 0.5 s after viewable", measured.peakLater, mebibyte);
    Report::row("floor: VmHWM 0.5 s after viewable", floor.peakLater, mebibyte);
    Report::ratio("ratio perkaroo / floor, 0.5 s after", measured.peakLater, floor.peakLater);
    // If either side has no samples its median is NaN, the ratio is NaN too, and the comparison
    // below is false, so the target counts as not met.
    const double timeRatio = measured.toViewable.median() / floor.toViewable.median();
    const double memoryRatio = measured.peakLater.median() / floor.peakLater.median();
    Report::verdict("medians within 1.1x the floor for time and memory", timeRatio <= 1.1 && memoryRatio <= 1.1,
                    Report::format("time %.2fx", timeRatio) + Report::format(", memory %.2fx", memoryRatio));
    std::fflush(stdout);
}
