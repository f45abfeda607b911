/*
 * Prints the results to standard output as indented text. The table functions share the same
 * column widths, so rows and ratios line up under the headings.
 */
#include "Report.h"

#include "Samples.h"

#include <cstdio>

void Report::heading(const std::string& title)
{
    std::printf("\n== %s\n", title.c_str());
}

void Report::note(const std::string& text)
{
    std::printf("   %s\n", text.c_str());
}

void Report::columns(const std::string& unit)
{
    std::printf("   %-44s %7s %10s %10s %10s  (%s)\n", "", "count", "median", "p99", "max", unit.c_str());
}

// The samples are divided by scale for display only: a median of 2500 with scale 1000 prints as
// 2.50.
void Report::row(const std::string& label, const Samples& samples, double scale)
{
    std::printf("   %-44s %7zu %10.2f %10.2f %10.2f\n", label.c_str(), samples.count(), samples.median() / scale,
                samples.p99() / scale, samples.max() / scale);
}

// Divides median by median and p99 by p99, not sample by sample, so the two sets may differ in
// size.
void Report::ratio(const std::string& label, const Samples& measured, const Samples& floor)
{
    std::printf("   %-44s %7s %9.2fx %9.2fx\n", label.c_str(), "", measured.median() / floor.median(),
                measured.p99() / floor.p99());
}

void Report::verdict(const std::string& target, bool met, const std::string& detail)
{
    std::printf("   target: %s -> %s (%s)\n", target.c_str(), met ? "MET" : "MISSED", detail.c_str());
}

// The pattern must consume exactly one double. The first snprintf only measures: "%.1f" with
// 3.14159 gives 3, so 4 characters are reserved for "3.1" and its terminator, which is then cut
// off.
std::string Report::format(const char* pattern, double value)
{
    const int length = std::snprintf(nullptr, 0, pattern, value);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}
