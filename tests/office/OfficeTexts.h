#pragma once

#include <string>
#include <string_view>

// The texts the office shows after a developer's name, written out here on
// their own so that the tests compare against them rather than against the
// code under test. The lengths pin every blank.
namespace OfficeTexts {

inline constexpr std::u16string_view takesCup = u" takes a cup.";
inline constexpr std::u16string_view cooking = u" is cooking fresh coffee: ";
inline constexpr std::u16string_view takesCoffee = u" takes coffee.";
inline constexpr std::u16string_view returnsCup = u" returns his cup to the kitchen.";
inline constexpr std::u16string_view turnsOff = u" is last, he turns off the coffee machine.";

inline constexpr std::u16string_view working = u" is happily working. Coffee left: ";
inline constexpr std::u16string_view amountOpens = u" ( ";
inline constexpr std::u16string_view amountCloses = u" ml).";
inline constexpr std::u16string_view needsCoffee = u" needs coffee !!!";
inline constexpr std::u16string_view wentHome = u" went home.";
inline constexpr std::u16string_view barMark = u"#";
inline constexpr std::u16string_view closing = u"Office is closing!";

static_assert(working.size() == 34);
static_assert(amountOpens.size() == 3);
static_assert(amountCloses.size() == 5);
static_assert(needsCoffee.size() == 17);
static_assert(wentHome.size() == 11);
static_assert(barMark.size() == 1);
static_assert(closing.size() == 18);

// The name followed by one of the texts above.
inline std::u16string said(std::u16string_view name, std::u16string_view text)
{
    return std::u16string(name) + std::u16string(text);
}

// The brewing text of one stage: the run holds stage groups of "+++".
inline std::u16string brewingStage(std::u16string_view name, int stage)
{
    return said(name, cooking) + std::u16string(static_cast<std::size_t>(3 * stage), u'+');
}

} // namespace OfficeTexts
