#pragma once

#include "Samples.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class HandOverRig;

// Figure 3: what the GUI thread pays per change when it applies a burst
// handed over while it was held, beside the same texts set on the lines
// directly and through the board on the GUI thread itself. The handed-over
// bursts also give the worker's cost per change in a burst (figure 2).
class BurstFigure {
public:
    BurstFigure(HandOverRig& rig, int rounds, int size);

    void measure();
    void report() const;

    Samples workerCost;

private:
    void handOverRound(int round);
    void applyDirectRound(int round);
    void applyBurstDirectly(int round);
    void applyBurstThroughBoard(int round);
    void countDownBatch();
    // Lets the GUI thread paint what the last step changed and fall asleep,
    // so that no repaint is left for the next measured step.
    void settle();

    HandOverRig& rig;
    int rounds;
    int size;
    std::vector<std::vector<std::u16string>> texts;
    std::vector<std::vector<QString>> qtTexts;
    Samples handOverCpu, directCpu, boardCpu, handOverWall, directWall;
    int mismatches = 0;

    std::atomic<bool> ready{false};
    std::atomic<bool> posted{false};
    std::atomic<bool> batchDone{false};
    std::atomic<bool> stepDone{false};
    // Written by the GUI thread only; read by the driver once batchDone is set.
    int batchRemaining = 0;
    std::int64_t batchCpuStart = 0, batchWallStart = 0, batchCpuEnd = 0, batchWallEnd = 0;
};
