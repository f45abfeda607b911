#pragma once

#include "ProcessProbe.h"
#include "Samples.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EventQueue;
class MainWindow;
class QtStatusBoard;
class WakeUpFloor;

// Measures the program's hand-over of status texts from a worker thread to
// the GUI thread, in the program's own window, while the GUI thread waits in
// the program's event queue: how long a text takes to reach its line, what
// the worker pays for handing it over (GUI thread asleep, in a modal box, in
// a long busy slot) and what the GUI thread pays per change applied from a
// burst. Each figure is measured beside its floor in the same run.
class HandOverBench {
public:
    struct Settings {
        int latencySamples = 3000;
        int heldSamples = 1000;
        int burstRounds = 30;
        int burstSize = 500;
    };

    HandOverBench(MainWindow& window, QtStatusBoard& board, EventQueue& queue, Settings settings);

    // Runs every measurement from a driver thread while the GUI thread waits
    // for events, and returns once the driver has finished.
    void run();
    void report() const;

private:
    void drive();
    void measureLatency();
    void sampleBoard(int position, const std::u16string& text);
    void sampleQtHandOver(int position, const QString& text);
    void sampleQueuedCall();
    void sampleFloor(WakeUpFloor& floor, Samples& latency, Samples& wakeCost);
    bool waitForArrival(int before);
    void measureWhileModal();
    void measureWhileBusy();
    void measureBursts();
    void probeIdleFocus();

    void handOverRound(int round);
    void applyDirectRound(int round);
    void settle();

    void onGuiThread(std::function<void()> work);
    // Waits for the flag with a deadline; a missed deadline ends the bench
    // when it is fatal, and otherwise returns false.
    bool waitFor(const std::atomic<bool>& flag, const char* what, bool fatal = true);
    void waitUntilAsleep(pid_t thread);
    void spacedPause(int fromMicroseconds, int toMicroseconds);
    void watchForModalBox();
    void applyBurstDirectly(int round);
    void applyBurstThroughBoard(int round);
    std::int64_t wakeUpsOfOtherThreads(const std::vector<ProcessProbe::Thread>& threads) const;

    MainWindow& window;
    QtStatusBoard& board;
    EventQueue& queue;
    Settings settings;
    QObject guiContext;
    ProcessProbe probe;
    pid_t guiThread;
    pid_t driverThread = 0;
    unsigned jitterState = 1;

    // Written by the GUI thread's textChanged hook, read by the driver.
    std::atomic<bool> recording{false};
    std::vector<std::int64_t> arrivals;
    std::atomic<int> arrivalCount{0};
    std::atomic<int> changedCount{0};
    std::atomic<std::int64_t> lambdaStart{0};
    std::atomic<std::int64_t> queuedCallArrival{0};
    std::atomic<int> queuedCallCount{0};

    std::atomic<bool> modalUp{false};
    std::atomic<bool> modalClosed{false};
    std::atomic<bool> busyUp{false};
    std::atomic<bool> busyRelease{false};
    std::atomic<bool> burstReady{false};
    std::atomic<bool> burstPosted{false};
    std::atomic<bool> batchDone{false};
    // Written by the GUI thread only; read by the driver once batchDone is set.
    int batchRemaining = 0;
    std::int64_t batchCpuStart = 0, batchWallStart = 0, batchCpuEnd = 0, batchWallEnd = 0;
    std::atomic<bool> guiStepDone{false};

    std::vector<std::vector<std::u16string>> burstTexts;
    std::vector<std::vector<QString>> burstQtTexts;

    Samples handOverLatency, qtHandOverLatency, setTextLatency, queuedCallLatency, eventFdLatency, conditionLatency;
    Samples costAsleep, queuedCallCost, costModal, costBusy, costBurst, eventFdWakeCost, conditionWakeCost;
    Samples burstHandOverCpu, burstDirectCpu, burstBoardCpu;
    Samples burstHandOverWall, burstDirectWall, burstBoardWall;
    int asleepRetries = 0;
    int lateSamples = 0;
    double guiCpuPerSparseChange = 0;
    int appliedWhileModal = 0;
    int appliedWhileBusy = 0;
    int appliedAfterBusy = 0;
    double busyCatchUpMicroseconds = 0;
    int burstMismatches = 0;

    std::string focusAtStart, focusAfterSignal, focusAfterHide;
    bool windowActive = false;
    int cursorFlashTime = 0;
    std::int64_t guiWakeUpsFocused = 0, otherWakeUpsFocused = 0;
    std::int64_t guiWakeUpsCleared = 0, otherWakeUpsCleared = 0;
    std::string otherThreadNames;
};
