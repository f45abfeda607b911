#pragma once

#include "Samples.h"

#include <atomic>

class BurstFigure;
class HandOverRig;
class LatencyFigure;

// Figure 2: what the worker pays inside setStatusText while the GUI thread is
// held inside a modal box or a long busy slot, beside what it pays while the
// GUI thread sleeps (figure 1) and in a burst (figure 3). A call that waited
// for the GUI thread would last as long as the hold.
class WorkerCostFigure {
public:
    WorkerCostFigure(HandOverRig& rig, int samples);

    void measure();
    void report(const LatencyFigure& latency, const BurstFigure& bursts) const;

private:
    void sampleWhileHeld(int firstSerial, Samples& cost);
    void measureWhileModal();
    void watchForModalBox();
    void measureWhileBusy();

    HandOverRig& rig;
    int samples;
    Samples costModal, costBusy;
    int appliedWhileModal = 0;
    int appliedWhileBusy = 0;
    int appliedAfterBusy = 0;
    double busyCatchUpMicroseconds = 0;

    std::atomic<bool> modalUp{false};
    std::atomic<bool> modalClosed{false};
    std::atomic<bool> busyUp{false};
    std::atomic<bool> busyRelease{false};
};
