#pragma once

#include <string>

class Samples;

// Prints the figures in one plain-text layout: a heading per figure, a table
// of count, median, p99 and maximum per measurement, the ratio to its floor
// and whether the target is met. It only reports; nothing here fails a run.
class Report {
public:
    static void heading(const std::string& title);
    static void note(const std::string& text);

    // The column titles, with the unit every following row is shown in.
    static void columns(const std::string& unit);
    // One measurement; each value is divided by scale to give the unit.
    static void row(const std::string& label, const Samples& samples, double scale);
    // Median and p99 of the measurement divided by those of its floor.
    static void ratio(const std::string& label, const Samples& measured, const Samples& floor);
    static void verdict(const std::string& target, bool met, const std::string& detail);

    static std::string format(const char* pattern, double value);
};
