/*
 * Measures what a program still costs once its work is over. main starts it as a child process,
 * waits for its window, presses Return through xdotool and polls the thread list until a single
 * thread with the program's name is left. sampleIdle then takes snapshots of the kernel's counters
 * a second apart and reports differences, first with the window active and then minimized. Nothing
 * runs inside the watched process, so the sampling wakes none of its threads.
 */
#include "BenchClock.h"
#include "ChildProcess.h"
#include "MapWatcher.h"
#include "ProcessProbe.h"
#include "Report.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The counters run from the start of each thread, so a single snapshot says little; only the
// difference between two of them is a cost. Both maps are keyed by thread id.
struct Snapshot {
    std::map<pid_t, ProcessProbe::Switches> switches;
    std::map<pid_t, std::int64_t> runNanoseconds;
    std::int64_t processTicks = 0;
};

// The threads are read one after another, so the values lie close together in time but not at one
// instant.
Snapshot snapshot(const ProcessProbe& probe, const std::vector<ProcessProbe::Thread>& threads)
{
    Snapshot result;
    for (const ProcessProbe::Thread& thread : threads) {
        result.switches[thread.id] = probe.switches(thread.id);
        result.runNanoseconds[thread.id] = probe.runNanoseconds(thread.id);
    }
    result.processTicks = probe.processTicks();
    return result;
}

struct IdleCost {
    std::int64_t guiWakeUps = 0;
    std::int64_t processTicks = 0;
    double processMicroseconds = 0;
};

int runTool(const std::vector<std::string>& command, const std::string& log)
{
    ChildProcess tool(command, log);
    return tool.wait();
}

// Takes a fresh thread list on each call, so polling it shows threads ending. The main thread
// counts too when its name matches.
int threadsNamed(const ProcessProbe& probe, const std::string& name)
{
    int count = 0;
    for (const ProcessProbe::Thread& thread : probe.threads())
        count += thread.name == name ? 1 : 0;
    return count;
}

// Samples every thread once a second for the given number of seconds and
// prints, per thread, its context switches and processor time, and the
// GUI thread's switches second by second.
IdleCost sampleIdle(const ProcessProbe& probe, pid_t guiThread, int seconds, const std::string& title)
{
    // The list is taken once and used for all snapshots, so the at() lookups below find each id. A
    // thread that starts during the watch is not counted.
    const std::vector<ProcessProbe::Thread> threads = probe.threads();
    const Snapshot first = snapshot(probe, threads);
    Snapshot previous = first;
    std::string perSecond;
    for (int second = 0; second < seconds; ++second) {
        std::this_thread::sleep_for(1s);
        const Snapshot next = snapshot(probe, threads);
        // Neighbouring snapshots are compared here, so one burst of wake-ups stands out in its
        // second, where the total over the whole watch would hide it.
        perSecond += (perSecond.empty() ? "" : " ")
                     + std::to_string(next.switches.at(guiThread).total() - previous.switches.at(guiThread).total());
        previous = next;
    }
    Report::note(title + ", " + std::to_string(seconds) + " s:");
    IdleCost cost;
    for (const ProcessProbe::Thread& thread : threads) {
        const ProcessProbe::Switches& before = first.switches.at(thread.id);
        // After the loop previous holds the last snapshot, so first and previous span the whole
        // watch.
        const ProcessProbe::Switches& after = previous.switches.at(thread.id);
        const std::int64_t voluntary = after.voluntary - before.voluntary;
        const std::int64_t nonvoluntary = after.nonvoluntary - before.nonvoluntary;
        // Run time comes in nanoseconds and is shown in microseconds: a difference of 2,500,000
        // becomes 2500.0.
        const double cpu =
            static_cast<double>(previous.runNanoseconds.at(thread.id) - first.runNanoseconds.at(thread.id)) / 1e3;
        char line[200];
        std::snprintf(
            line, sizeof line, "  %-6s %-16s voluntary %4lld, nonvoluntary %3lld, %5.1f wake-ups/s, CPU %8.1f µs",
            thread.id == guiThread ? "GUI" : "", thread.name.c_str(), static_cast<long long>(voluntary),
            static_cast<long long>(nonvoluntary), static_cast<double>(voluntary + nonvoluntary) / seconds, cpu);
        Report::note(line);
        if (thread.id == guiThread)
            cost.guiWakeUps = voluntary + nonvoluntary;
        cost.processMicroseconds += cpu;
    }
    cost.processTicks = previous.processTicks - first.processTicks;
    Report::note("  GUI thread switches second by second: " + perSecond);
    // A clock tick is coarse: a few hundred microseconds of work can leave the tick count at 0,
    // while the run time from schedstat still shows it.
    Report::note("  process utime+stime: " + std::to_string(cost.processTicks) + " clock ticks (10 ms each); run time "
                 + "of all threads (schedstat): " + Report::format("%.1f µs", cost.processMicroseconds));
    return cost;
}

} // namespace

// Runs the real program on the display in DISPLAY, presses the end-of-day
// button with Return, waits until every worker thread has ended, and then
// watches the idle process. A second watch with the window minimized shows
// what an inactive window costs.
int main(int argc, char* argv[])
{
    // The exit status is 2 for a wrong call and 1 when nothing could be measured. A missed target
    // is only printed and does not change the status.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LOG PROGRAM [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string log = argv[1];
    const std::string program = argv[2];
    const int seconds = argc > 3 ? std::stoi(argv[3]) : 10;

    MapWatcher watcher;
    ChildProcess child({program}, log);
    const ProcessProbe probe(child.id());
    const MapWatcher::Result viewable = watcher.waitForViewable(child.id(), 10s);
    Report::heading("4. Idle after the working day: the real program under Xvfb + openbox");
    if (!viewable.found) {
        Report::note("the program's window did not appear; nothing measured");
        return 1;
    }
    std::this_thread::sleep_for(1s);
    const std::string window = std::to_string(viewable.window);
    runTool({"xdotool", "windowactivate", "--sync", window, "key", "Return"}, log);
    // Taken after xdotool has returned, so the time the tool itself needs is not part of the
    // reported day.
    const std::int64_t pressed = BenchClock::now();
    // The kernel keeps at most 15 characters of a thread name, so the file name is cut to match:
    // "build/office-simulator" gives "office-simulato". Without a slash, rfind returns npos,
    // adding 1 wraps to 0, and the whole string is used.
    const std::string name = program.substr(program.rfind('/') + 1).substr(0, 15);
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    // New threads inherit the name of their creator, so workers count under the program's name
    // until renamed. The main thread keeps one match alive, hence the comparison with 1.
    while (threadsNamed(probe, name) > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    const double dayEnd = static_cast<double>(BenchClock::now() - pressed) / 1e9;
    // The loop ends either way, by the last worker or by the deadline; counting again tells the
    // two apart.
    if (threadsNamed(probe, name) > 1) {
        Report::note("the worker threads had not ended 90 s after Return; nothing measured");
        return 1;
    }
    std::string remaining;
    for (const ProcessProbe::Thread& thread : probe.threads())
        remaining += (remaining.empty() ? "" : ", ") + thread.name;
    Report::note(Report::format("Return pressed; the last worker thread ended %.1f s later; threads left: ", dayEnd)
                 + remaining);
    // The last text still has to be painted; then nothing is left to do.
    std::this_thread::sleep_for(1s);
    // On Linux the main thread's id equals the process id.
    const pid_t guiThread = child.id();
    const IdleCost idle = sampleIdle(probe, guiThread, seconds, "window active, as the day left it");
    // The target is strict: a single context switch of the GUI thread, or any run time in any
    // listed thread, misses it.
    Report::verdict("no wake-ups and no CPU time at all", idle.guiWakeUps == 0 && idle.processMicroseconds == 0,
                    std::to_string(idle.guiWakeUps) + " GUI-thread switches, " + std::to_string(idle.processTicks)
                        + " clock ticks, " + Report::format("%.1f µs run time", idle.processMicroseconds));

    runTool({"xdotool", "windowminimize", "--sync", window}, log);
    std::this_thread::sleep_for(1s);
    // Runs half as long, rounded down: 10 seconds become 5. Its figures are only printed and
    // judged against no target.
    sampleIdle(probe, guiThread, seconds / 2, "control: the same window minimized (inactive)");
    child.end();
    std::fflush(stdout);
}
