/*
 * Turns a day's timestamped texts into overshoots over the expected sleeps. The constructor does
 * all the work: it pairs each text with the previous one at the same position, classifies both,
 * and lets addGap choose a group or a counter. The accessors afterwards only hand out the results.
 */
#include "DayGaps.h"

#include <algorithm>
#include <map>

namespace {

// The enumerators index groups, so their order must match the initializer list in the constructor.
enum KindIndex { brewingStep, lastStageToCoffee, cupToWork, workStep, coffeeToWork, returnToNext, lastToHome };

bool contains(const std::u16string& text, const std::u16string& part)
{
    return text.find(part) != std::u16string::npos;
}

} // namespace

DayGaps::DayGaps(const std::vector<TimestampBoard::Entry>& entries)
    : groups{{"brewing stage -> next stage", 300, {}},
             {"8th brewing stage -> takes coffee", 300, {}},
             {"takes a cup -> first text of the day", 400, {}},
             {"working -> next working/needs coffee", 600, {}},
             {"takes coffee -> next text (750 + 600)", 1350, {}},
             {"returns his cup -> is last / went home", 1000, {}},
             {"is last -> went home", 3000, {}}}
{
    // Holds the latest entry per position as a pointer into entries, which stays valid because the
    // vector is not changed during the loop. A position's first text has no predecessor and so
    // makes no gap.
    std::map<int, const TimestampBoard::Entry*> previous;
    for (const TimestampBoard::Entry& entry : entries) {
        const auto found = previous.find(entry.position);
        if (found != previous.end()) {
            int fromStage = 0;
            int toStage = 0;
            const Text from = classify(found->second->text, fromStage);
            const Text to = classify(entry.text, toStage);
            addGap(from, fromStage, to, toStage, *found->second, entry);
        }
        previous[entry.position] = &entry;
    }
}

const std::vector<DayGaps::Kind>& DayGaps::kinds() const
{
    return groups;
}

const Samples& DayGaps::allOvershoots() const
{
    return everyOvershoot;
}

const std::vector<DayGaps::Outlier>& DayGaps::outliers() const
{
    return slowGaps;
}

int DayGaps::machineWaits() const
{
    return waitsForMachine;
}

int DayGaps::unknownGaps() const
{
    return unknown;
}

DayGaps::Text DayGaps::classify(const std::u16string& text, int& brewingStage)
{
    if (contains(text, u" is cooking fresh coffee: ")) {
        // The stage is read from the progress bar, three plus signs to a stage: six give 2. Only
        // brewing texts set it; for others the caller's 0 stands.
        brewingStage = static_cast<int>(std::count(text.begin(), text.end(), u'+') / 3);
        return Text::Brewing;
    }
    if (contains(text, u" takes a cup."))
        return Text::Cup;
    if (contains(text, u" is happily working."))
        return Text::Working;
    if (contains(text, u" needs coffee !!!"))
        return Text::NeedsCoffee;
    if (contains(text, u" takes coffee."))
        return Text::TakesCoffee;
    if (contains(text, u" returns his cup to the kitchen."))
        return Text::Returns;
    if (contains(text, u" is last, he turns off the coffee machine."))
        return Text::Last;
    if (contains(text, u" went home."))
        return Text::Home;
    return Text::Unknown;
}

void DayGaps::addGap(Text from, int fromStage, Text to, int toStage, const TimestampBoard::Entry& first,
                     const TimestampBoard::Entry& second)
{
    const bool workText = to == Text::Working || to == Text::NeedsCoffee;
    // The stage must rise by exactly one. From 3 to 4 is a fixed step, while 3 to 1 falls through
    // to the machine waits below. That later branch relies on the fixed gaps having been picked
    // out first.
    if (from == Text::Brewing && to == Text::Brewing && toStage == fromStage + 1)
        add(brewingStep, first, second);
    else if (from == Text::Brewing && to == Text::TakesCoffee)
        add(lastStageToCoffee, first, second);
    else if (from == Text::Cup && workText)
        add(cupToWork, first, second);
    else if (from == Text::Working && workText)
        add(workStep, first, second);
    else if (from == Text::TakesCoffee && workText)
        add(coffeeToWork, first, second);
    else if (from == Text::Returns && (to == Text::Last || to == Text::Home))
        add(returnToNext, first, second);
    else if (from == Text::Last && to == Text::Home)
        add(lastToHome, first, second);
    else if (to == Text::Brewing || to == Text::TakesCoffee || to == Text::Returns)
        ++waitsForMachine;
    else
        ++unknown;
}

void DayGaps::add(int kind, const TimestampBoard::Entry& first, const TimestampBoard::Entry& second)
{
    Kind& group = groups[static_cast<std::size_t>(kind)];
    // Times are nanoseconds, so the sleep is scaled by 1e6. A 301.5 ms gap in a 300 ms group gives
    // 1,500,000, which is above the threshold and is therefore also listed as an outlier. A gap
    // shorter than its sleep gives a negative value.
    const double overshoot = static_cast<double>(second.time - first.time) - group.sleepMilliseconds * 1e6;
    group.overshoot.add(overshoot);
    everyOvershoot.add(overshoot);
    if (overshoot > outlierThreshold)
        slowGaps.push_back({group.name, second.position, second.thread, first.time, second.time, overshoot});
}
