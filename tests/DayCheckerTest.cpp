/*
 * Feeds scripted working days to a DayChecker, one text at a time, and checks which text it
 * refuses first. Small builders join a name to a phrase and chain single texts into whole days,
 * and a table pairs each day with the index expected to be refused. The parameterized test gives
 * every day a new checker and reads an empty answer from take() as acceptance. A last test replays
 * an accepted day and expects finish() to object, because the rest of the team has not gone home.
 */
#include "DayChecker.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A name's index here is the position sent along with its texts. The constants below call text()
// while they are being initialised, in order of definition, so this array must stay above them.
const std::array<std::u16string, DayChecker::teamSize> names = {
    u"Vendel", u"Quobin", u"Trazzler", u"Mirrowen", u"Felgar", u"Oskrit", u"Palveyor", u"Zunder", u"Drumbel", u"Kestl"};

using Shown = std::pair<int, std::u16string>;

// The position indexes names unchecked, so it must lie between 0 and teamSize - 1.
std::u16string text(int position, const std::u16string& what)
{
    return names[position] + what;
}

// Stage n shows 3 * n plus signs because run keeps growing: the first text has 3, the eighth has
// 24. A full brewing takes up eight indexes of a day, which the expected indexes in the table
// count on.
std::vector<Shown> brewing(int position)
{
    std::vector<Shown> stages;
    std::u16string run;
    for (int stage = 1; stage <= 8; ++stage) {
        run += u"+++";
        stages.push_back({position, text(position, u" is cooking fresh coffee: " + run)});
    }
    return stages;
}

// The left side is taken by value, so appending leaves the caller's vector unchanged and a shared
// day can be extended by several cases.
std::vector<Shown> operator+(std::vector<Shown> first, const std::vector<Shown>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Shown cup0{0, text(0, u" takes a cup.")};
const Shown thirsty0{0, text(0, u" needs coffee !!!")};
const Shown coffee0{0, text(0, u" takes coffee.")};
// From 170 ml a day may go on to 120 ml, while 175 ml or a straight drop to 40 ml is expected to
// be refused.
const Shown working0At170{0, text(0, u" is happily working. Coffee left: ################## ( 170 ml).")};
const Shown working0At175{0, text(0, u" is happily working. Coffee left: ################## ( 175 ml).")};
const Shown working0At120{0, text(0, u" is happily working. Coffee left: ############# ( 120 ml).")};
const Shown return0{0, text(0, u" returns his cup to the kitchen.")};
const Shown last0{0, text(0, u" is last, he turns off the coffee machine.")};
const Shown home0{0, text(0, u" went home.")};
const Shown cup1{1, text(1, u" takes a cup.")};
const Shown thirsty1{1, text(1, u" needs coffee !!!")};
const Shown coffee1{1, text(1, u" takes coffee.")};
const Shown return1{1, text(1, u" returns his cup to the kitchen.")};
const Shown last1{1, text(1, u" is last, he turns off the coffee machine.")};
const Shown home1{1, text(1, u" went home.")};

// Cup and thirst are texts 0 and 1, brewing is 2 to 9, coffee is 10 and the first working text is
// 11. Cases with the same start take their index from this count.
const std::vector<Shown> dayOf0 = std::vector<Shown>{cup0, thirsty0} + brewing(0)
                                  + std::vector<Shown>{coffee0, working0At170, working0At120, return0, last0, home0};

struct DayCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<Shown> shown;
    // The index of the first text the checker must refuse, or -1 for none.
    int firstWrong;
};

// Names the case alone in test output.
void PrintTo(const DayCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class DayCheckerTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayCheckerTest, RefusesTheFirstTextNoLegalDayShows)
{
    DayChecker checker(names);
    int firstWrong = -1;
    // Stops at the first refusal, so a later one cannot replace the index; a day accepted
    // throughout leaves -1.
    for (int i = 0; i < static_cast<int>(GetParam().shown.size()) && firstWrong == -1; ++i) {
        if (!checker.take(GetParam().shown[i].first, GetParam().shown[i].second).empty())
            firstWrong = i;
    }
    EXPECT_EQ(firstWrong, GetParam().firstWrong);
}

// One brewing serves both developers here. The texts fill indexes 0 to 13, so whatever a case
// appends starts at 14: with return0 at 14, last0 is refused at 15 because cup 1 is still out.
const std::vector<Shown> twoCupsOut =
    std::vector<Shown>{cup0, cup1, thirsty0} + brewing(0) + std::vector<Shown>{coffee0, thirsty1, coffee1};

INSTANTIATE_TEST_SUITE_P(
    Days, DayCheckerTest,
    ::testing::Values(
        DayCase{"OneDevelopersWholeDay", dayOf0, -1},
        DayCase{"TheCupboardFillsTwice", twoCupsOut + std::vector<Shown>{return1, return0, last0, home0, home1}, -1},
        DayCase{
            "EachFillOfTheCupboardIsLast",
            std::vector<Shown>{cup0, thirsty0} + brewing(0)
                + std::vector<Shown>{coffee0, return0, last0, home0, cup1, thirsty1, coffee1, return1, last1, home1},
            -1},
        DayCase{"WrongName", {{0, text(1, u" takes a cup.")}}, 0}, DayCase{"StepBeforeTheCup", {thirsty0}, 0},
        DayCase{
            "BarOneShort",
            std::vector<Shown>{cup0, thirsty0} + brewing(0)
                + std::vector<Shown>{coffee0, {0, text(0, u" is happily working. Coffee left: ######### ( 170 ml).")}},
            11},
        DayCase{"CoffeeDoesNotGoDown",
                std::vector<Shown>{cup0, thirsty0} + brewing(0)
                    + std::vector<Shown>{coffee0, working0At170, working0At175},
                12},
        DayCase{"MoreThanOneSip",
                std::vector<Shown>{cup0, thirsty0} + brewing(0)
                    + std::vector<Shown>{coffee0,
                                         working0At170,
                                         {0, text(0, u" is happily working. Coffee left: ##### ( 40 ml).")}},
                12},
        DayCase{"ThirstyWithCoffeeLeft",
                std::vector<Shown>{cup0, thirsty0} + brewing(0)
                    + std::vector<Shown>{coffee0, working0At170, working0At120, thirsty0},
                13},
        DayCase{"BrewingStageSkipped",
                {cup0,
                 thirsty0,
                 {0, text(0, u" is cooking fresh coffee: +++")},
                 {0, text(0, u" is cooking fresh coffee: +++++++++")}},
                3},
        DayCase{"CoffeeFromTheEmptyPot", {cup0, thirsty0, coffee0}, 2},
        DayCase{"BrewingAFullPot",
                std::vector<Shown>{cup0, cup1, thirsty0} + brewing(0)
                    + std::vector<Shown>{coffee0, thirsty1, brewing(1)[0]},
                13},
        DayCase{"OtherDeveloperAtTheMachineWhileBrewing",
                std::vector<Shown>{cup0, thirsty0} + std::vector<Shown>{brewing(0)[0], cup1}, 3},
        DayCase{"ReturnBeforeAnyStep", {cup0, return0}, 1},
        DayCase{"HomeWithoutReturning",
                std::vector<Shown>{cup0, thirsty0} + brewing(0) + std::vector<Shown>{coffee0, home0}, 11},
        DayCase{"LastWhileACupIsOut", twoCupsOut + std::vector<Shown>{return0, last0}, 15},
        DayCase{"HomeWithoutTurningOff", twoCupsOut + std::vector<Shown>{return1, return0, home0}, 16}),
    [](const auto& info) { return info.param.name; });

TEST(DayCheckerEndTest, ADayEndsOnlyWithEveryoneHome)
{
    DayChecker checker(names);
    // ASSERT ends the test at the first refusal, so finish() is judged only after the whole day
    // was accepted.
    for (const Shown& shown : dayOf0)
        ASSERT_EQ(checker.take(shown.first, shown.second), "");
    EXPECT_NE(checker.finish(), "") << "nine developers have not gone home";
}

} // namespace
