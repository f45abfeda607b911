/*
 * Runs four measurements in sequence on the rig's driver thread and prints their results once
 * run() has returned. Each figure keeps a reference to the rig, so the rig has to be constructed
 * before them.
 */
#include "HandOverBench.h"

HandOverBench::HandOverBench(MainWindow& window, QtStatusBoard& board, EventQueue& queue, Settings settings)
    // The board's and the bare lambda's texts both land in the arrivals.
    : rig(window, board, queue, 2 * settings.latencySamples)
    , latency(rig, settings.latencySamples)
    , workerCost(rig, settings.heldSamples)
    , bursts(rig, settings.burstRounds, settings.burstSize)
    , idleFocus(rig)
{}

void HandOverBench::run()
{
    rig.run([this] {
        latency.measure();
        workerCost.measure();
        bursts.measure();
        idleFocus.measure();
    });
}

void HandOverBench::report() const
{
    latency.report();
    workerCost.report(latency, bursts);
    bursts.report();
    idleFocus.report();
}
