#pragma once

#include "ProcessProbe.h"

#include <QObject>

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EventQueue;
class MainWindow;
class QtStatusBoard;

// What every hand-over figure works with: the program's window, board and
// event queue, a driver thread that makes the changes while the GUI thread
// waits in the queue, and a hook that timestamps every text reaching a line.
// The hook runs on the GUI thread; the driver reads what it wrote through
// the atomic counters.
class HandOverRig {
public:
    HandOverRig(MainWindow& window, QtStatusBoard& board, EventQueue& queue, int recordedArrivals);

    // A working text as long as the program's, unique by its serial number so
    // that no change repeats the text its line already shows.
    static std::u16string workingText(int serial);

    // Runs the driver on a thread of its own while the GUI thread waits in the
    // event queue, as the program's loop does; returns once the driver ends.
    void run(const std::function<void()>& driver);

    void onGuiThread(std::function<void()> work);
    // Waits for the flag with a deadline; a missed deadline ends the bench
    // when it is fatal, and otherwise returns false.
    bool waitFor(const std::atomic<bool>& flag, const char* what, bool fatal = true) const;
    // Waits up to a second for the arrival numbered before; false when late.
    bool waitForArrival(int before);
    void waitUntilAsleep(pid_t thread);
    // Sleeps for a spread of times, so that samples do not fall into step
    // with any periodic activity.
    void spacedPause(int fromMicroseconds, int toMicroseconds);

    MainWindow& window;
    QtStatusBoard& board;
    EventQueue& queue;
    QObject guiContext;
    ProcessProbe probe;
    pid_t guiThread;
    pid_t driverThread = 0;
    int asleepRetries = 0;
    int lateSamples = 0;

    // Arrival times are kept only while recording.
    std::atomic<bool> recording{false};
    std::vector<std::int64_t> arrivals;
    std::atomic<int> arrivalCount{0};
    std::atomic<int> changedCount{0};
    // Run after every text change; set and run on the GUI thread only.
    std::function<void()> afterTextChange;

private:
    unsigned jitterState = 1;
};
