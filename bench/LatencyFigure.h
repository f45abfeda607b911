#pragma once

#include "Samples.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <string>

class HandOverRig;
class WakeUpFloor;

// Figure 1: how long a worker's setStatusText takes to reach its line while
// the GUI thread sleeps, beside a bare Qt hand-over of the same text, Qt's
// queued call alone and two bare wake-ups. The same samples give what the
// worker pays while the GUI thread sleeps (figure 2).
class LatencyFigure {
public:
    LatencyFigure(HandOverRig& rig, int samples);

    void measure();
    void report() const;

    Samples costAsleep, queuedCallCost, eventFdWakeCost, conditionWakeCost;

private:
    void sampleBoard(int position, const std::u16string& text);
    void sampleQtHandOver(int position, const QString& text);
    void sampleQueuedCall();
    void sampleFloor(WakeUpFloor& floor, Samples& latency, Samples& wakeCost);

    HandOverRig& rig;
    int samples;
    Samples handOverLatency, qtHandOverLatency, setTextLatency, queuedCallLatency, eventFdLatency, conditionLatency;
    double guiCpuPerSparseChange = 0;
    // Written by the queued lambdas on the GUI thread, read by the driver.
    std::atomic<std::int64_t> lambdaStart{0};
    std::atomic<std::int64_t> queuedCallArrival{0};
    std::atomic<int> queuedCallCount{0};
};
