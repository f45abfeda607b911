#pragma once

#include "Checkpoint.h"

#include "office/RandomSource.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// A random source that hands out a fixed list of numbers, whatever the bounds,
// and remembers the bounds it was asked for. A chosen draw can be held at a
// checkpoint before it returns. The mutex guards everything below it.
class ScriptedRandom final : public RandomSource {
public:
    // The values in order, then the last one again for as long as it is asked.
    explicit ScriptedRandom(std::vector<int> values);
    ~ScriptedRandom() override;

    int between(int first, int second) override;

    // Holds the draw-th draw (1 for the first) until the checkpoint is released.
    std::shared_ptr<Checkpoint> holdDraw(int draw);
    // Releases every hold and holds nothing from now on: the end of a test.
    void releaseAll();

    // The bounds of every draw so far, in order.
    std::vector<std::pair<int, int>> requests() const;

private:
    const std::vector<int> values;
    mutable std::mutex drawMutex;
    std::vector<std::pair<int, int>> asked;
    std::vector<std::pair<int, std::shared_ptr<Checkpoint>>> holds;
    bool holding = true;
};
