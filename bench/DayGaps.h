#pragma once

#include "Samples.h"
#include "TimestampBoard.h"

#include <string>
#include <vector>

// The gaps between each developer's successive status texts over a working
// day, grouped by the sleep the office asks for between the two texts, as
// overshoots over that sleep in nanoseconds. Gaps that include a wait for the
// coffee machine have no fixed length and are only counted.
class DayGaps {
public:
    struct Kind {
        std::string name;
        int sleepMilliseconds;
        Samples overshoot;
    };

    // A fixed gap that overshot its sleep by more than outlierThreshold.
    struct Outlier {
        std::string kind;
        int position;
        std::thread::id thread;
        std::int64_t start;
        std::int64_t end;
        double overshoot;
    };

    static constexpr double outlierThreshold = 1e6;

    explicit DayGaps(const std::vector<TimestampBoard::Entry>& entries);

    const std::vector<Kind>& kinds() const;
    // Every gap of a fixed length, whatever its kind.
    const Samples& allOvershoots() const;
    const std::vector<Outlier>& outliers() const;
    int machineWaits() const;
    int unknownGaps() const;

private:
    enum class Text { Cup, Working, NeedsCoffee, Brewing, TakesCoffee, Returns, Last, Home, Unknown };

    static Text classify(const std::u16string& text, int& brewingStage);
    void addGap(Text from, int fromStage, Text to, int toStage, const TimestampBoard::Entry& first,
                const TimestampBoard::Entry& second);
    void add(int kind, const TimestampBoard::Entry& first, const TimestampBoard::Entry& second);

    std::vector<Kind> groups;
    Samples everyOvershoot;
    std::vector<Outlier> slowGaps;
    int waitsForMachine = 0;
    int unknown = 0;
};
