/*
 * Answers each draw from a fixed list and notes the bounds asked for. The number of noted requests
 * doubles as the draw counter, which selects both the value and a possible hold.
 */
#include "ScriptedRandom.h"

#include <algorithm>
#include <string>

ScriptedRandom::ScriptedRandom(std::vector<int> values)
    : values(std::move(values))
{}

ScriptedRandom::~ScriptedRandom()
{
    releaseAll();
}

int ScriptedRandom::between(int first, int second)
{
    std::shared_ptr<Checkpoint> checkpoint;
    int value = 0;
    {
        std::scoped_lock lock(drawMutex);
        asked.emplace_back(first, second);
        const auto draw = static_cast<int>(asked.size());
        // With values 4 and 7, draws 1, 2 and 3 read indexes 0, 1 and 1 and give 4, 7, 7. An empty
        // list makes at() throw.
        value = values.at(std::min(asked.size(), values.size()) - 1);
        for (const auto& [heldDraw, heldCheckpoint] : holds)
            if (heldDraw == draw)
                checkpoint = heldCheckpoint;
    }
    // Waits outside drawMutex, so other draws and releaseAll can go on meanwhile.
    if (checkpoint)
        checkpoint->arrive();
    return value;
}

std::shared_ptr<Checkpoint> ScriptedRandom::holdDraw(int draw)
{
    auto checkpoint = std::make_shared<Checkpoint>("draw " + std::to_string(draw) + " of a scripted random source");
    std::scoped_lock lock(drawMutex);
    holds.emplace_back(draw, checkpoint);
    if (!holding)
        checkpoint->release();
    return checkpoint;
}

void ScriptedRandom::releaseAll()
{
    std::scoped_lock lock(drawMutex);
    holding = false;
    for (const auto& [draw, checkpoint] : holds)
        checkpoint->release();
}

std::vector<std::pair<int, int>> ScriptedRandom::requests() const
{
    std::scoped_lock lock(drawMutex);
    return asked;
}
