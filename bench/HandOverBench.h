#pragma once

#include "BurstFigure.h"
#include "HandOverRig.h"
#include "IdleFocusProbe.h"
#include "LatencyFigure.h"
#include "WorkerCostFigure.h"

class EventQueue;
class MainWindow;
class QtStatusBoard;

// Measures the program's hand-over of status texts from a worker thread to
// the GUI thread, in the program's own window, while the GUI thread waits in
// the program's event queue: one figure after the other, each beside its
// floor measured in the same run.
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
    HandOverRig rig;
    LatencyFigure latency;
    WorkerCostFigure workerCost;
    BurstFigure bursts;
    IdleFocusProbe idleFocus;
};
