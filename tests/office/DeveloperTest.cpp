#include "ControlledSleeper.h"
#include "EventLog.h"
#include "LockProbe.h"
#include "OfficeTexts.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"
#include "TestThreads.h"

#include "office/CoffeeMachine.h"
#include "office/Developer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using namespace OfficeTexts;

namespace {

using Texts = std::vector<std::u16string>;
using Sleeps = std::vector<std::int64_t>;

const std::u16string ada = u"Ada";
const std::u16string bob = u"Bob";

template <typename Item>
std::vector<Item> joined(std::initializer_list<std::vector<Item>> parts)
{
    std::vector<Item> whole;
    for (const auto& part : parts)
        whole.insert(whole.end(), part.begin(), part.end());
    return whole;
}

std::u16string workingText(std::u16string_view name, std::u16string_view bar, std::u16string_view millilitres)
{
    return said(name, working) + std::u16string(bar) + std::u16string(amountOpens) + std::u16string(millilitres)
           + std::u16string(amountCloses);
}

// His cup, then his first step: the cup starts empty, so he needs coffee and,
// being the first at the machine, brews the pot.
Texts cupAndFirstBrew(std::u16string_view name)
{
    Texts texts{said(name, takesCup), said(name, needsCoffee)};
    for (int stage = 1; stage <= 8; ++stage)
        texts.push_back(brewingStage(name, stage));
    texts.push_back(said(name, takesCoffee));
    return texts;
}

const Sleeps cupAndFirstBrewSleeps{400, 300, 300, 300, 300, 300, 300, 300, 300, 750};

Texts homeAsLast(std::u16string_view name)
{
    return {said(name, returnsCup), said(name, turnsOff), said(name, wentHome)};
}

bool isDevelopersText(const std::u16string& text)
{
    return text.find(working) != std::u16string::npos || text.ends_with(needsCoffee) || text.ends_with(wentHome);
}

class DeveloperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Developer::EOB = false;
        machine.Create();
    }

    // Whatever a test left held is let go and the day ends, so every
    // developer thread finishes before the fixture goes.
    void TearDown() override
    {
        sleeper.releaseAll();
        for (ScriptedRandom& random : randoms)
            random.releaseAll();
        Developer::EOB = true;
        EXPECT_TRUE(threads.waitUntilFinished("every developer to go home at the end of the test"));
        threads.joinAll();
        Developer::EOB = false;
    }

    // A developer with his own scripted drinks, on the shared board, sleeper
    // and machine.
    Developer& hire(const std::u16string& name, int position, std::vector<int> drinks)
    {
        ScriptedRandom& random = randoms.emplace_back(std::move(drinks));
        Developer& developer = team.emplace_back(OfficeServices{board, sleeper, random});
        return developer.Create(name, position, machine);
    }

    std::thread::id startWorking(Developer& developer)
    {
        return threads.start([&developer] { developer.Working(); });
    }

    ::testing::AssertionResult waitUntilHome(const Developer& developer)
    {
        const std::u16string home = said(developer.Name, wentHome);
        return log.waitUntil([&](const EventLog::Record& record) { return record.latest(developer.Position) == home; },
                             OfficeEvent::narrow(developer.Name) + " to go home");
    }

    EventLog log;
    RecordingBoard board{log};
    ControlledSleeper sleeper{log};
    ScriptedRandom machineRandom{{1}};
    CoffeeMachine machine{OfficeServices{board, sleeper, machineRandom}};
    LockProbe probe;
    std::deque<ScriptedRandom> randoms;
    std::deque<Developer> team;
    TestThreads threads;
};

TEST_F(DeveloperTest, CreateBindsNameLineAndMachineAndEmptiesTheCup)
{
    Developer developer{OfficeServices{board, sleeper, machineRandom}};
    EXPECT_TRUE(developer.Name.empty());
    EXPECT_EQ(developer.Position, 0);
    EXPECT_EQ(developer.hasCoffee, 0);
    EXPECT_EQ(developer.machine, nullptr);

    developer.hasCoffee = 77;
    Developer& created = developer.Create(ada, 7, machine);
    EXPECT_EQ(&created, &developer);
    EXPECT_EQ(developer.Name, ada);
    EXPECT_EQ(developer.Position, 7);
    EXPECT_EQ(developer.hasCoffee, 0);
    EXPECT_EQ(developer.machine, &machine);
    EXPECT_TRUE(log.snapshot().events.empty()) << "Create shows nothing and does not sleep";
}

// The workers read the flag without a lock, so it is one atomic for the
// class; the button changes come before it, every time it is signalled.
TEST_F(DeveloperTest, SignalEobRelabelsAndDisablesTheButtonThenSetsTheFlag)
{
    static_assert(std::is_same_v<decltype(Developer::EOB), std::atomic<bool>>);
    std::vector<std::pair<std::string, bool>> callsWithFlag;
    board.onCall = [&](const OfficeEvent& event) {
        callsWithFlag.emplace_back(event.describe(), Developer::EOB.load());
    };
    const std::string relabel = "button text: " + OfficeEvent::narrow(closing);

    EXPECT_EQ(Developer::SignalEOB(board), 0);
    EXPECT_TRUE(Developer::EOB);
    EXPECT_EQ(callsWithFlag, (std::vector<std::pair<std::string, bool>>{{relabel, false}, {"button disabled", false}}));

    callsWithFlag.clear();
    EXPECT_EQ(Developer::SignalEOB(board), 0);
    EXPECT_TRUE(Developer::EOB);
    EXPECT_EQ(callsWithFlag, (std::vector<std::pair<std::string, bool>>{{relabel, true}, {"button disabled", true}}));
}

// A whole day of one developer: the bar and the amount after each drink, a
// drink that leaves exactly 0 and one that leaves less, each followed by a
// refill to exactly 200 ml, and the end of business during his sleep.
TEST_F(DeveloperTest, WorkingDayDrinksRefillsAndGoesHome)
{
    Developer& developer = hire(ada, 2, {30, 50, 50, 50, 49, 1, 41, 50, 50, 50, 29, 1});
    std::vector<std::string> lockedWrongly;
    board.onCall = [&](const OfficeEvent& event) {
        if (event.kind == OfficeEvent::Kind::StatusText
            && probe.isHeld(*machine.myMutex) == isDevelopersText(event.text))
            lockedWrongly.push_back(event.describe());
    };
    const auto lastStep = sleeper.holdAt(2, 600ms, 12);

    startWorking(developer);
    ASSERT_TRUE(lastStep->waitUntilReached());
    Developer::EOB = true;
    lastStep->release();
    ASSERT_TRUE(waitUntilHome(developer));

    const EventLog::Record record = log.snapshot();
    EXPECT_EQ(record.textsAt(2),
              joined<std::u16string>(
                  {cupAndFirstBrew(ada),
                   {workingText(ada, u"################", u"150"), workingText(ada, u"###########", u"100"),
                    workingText(ada, u"######", u"50"), workingText(ada, u"#", u"1"), said(ada, needsCoffee),
                    said(ada, takesCoffee), workingText(ada, u"################", u"159"),
                    workingText(ada, u"###########", u"109"), workingText(ada, u"######", u"59"),
                    workingText(ada, u"#", u"9"), said(ada, needsCoffee), said(ada, takesCoffee),
                    workingText(ada, u"####################", u"199")},
                   homeAsLast(ada)}));
    EXPECT_EQ(record.sleepsAt(2), joined<std::int64_t>({cupAndFirstBrewSleeps,
                                                        {600, 600, 600, 600, 600, 750, 600, 600, 600, 600, 600, 750,
                                                         600, 600, 1000, 3000}}));
    const auto requests = randoms.back().requests();
    EXPECT_EQ(requests.size(), 12u) << "one drink per step, none after the end of business";
    for (const auto& [first, second] : requests)
        EXPECT_EQ(std::minmax(first, second), std::minmax(1, 50));
    EXPECT_EQ(developer.hasCoffee, 199);
    EXPECT_EQ(machine.hasCoffee, 1000);
    EXPECT_EQ(machine.hasCups, 10);
    EXPECT_EQ(record.hides, 1);
    EXPECT_TRUE(lockedWrongly.empty()) << "machine texts need the lock and his own texts must not hold it; first: "
                                       << lockedWrongly.front();
}

struct BarCase {
    int left;
    const char16_t* text;
};

void PrintTo(const BarCase& barCase, std::ostream* stream)
{
    *stream << barCase.left << " ml";
}

class CoffeeBarTest : public DeveloperTest, public ::testing::WithParamInterface<BarCase> {};

// One step with the given amount left. The day has ended beforehand, so
// Working runs on the test's thread: a cup, one step, and home.
TEST_P(CoffeeBarTest, ShowsOneMarkPerTenMillilitresAndOneMore)
{
    Developer& developer = hire(ada, 0, {1});
    developer.hasCoffee = GetParam().left + 1;
    Developer::EOB = true;

    EXPECT_EQ(developer.Working(), 0);

    EXPECT_EQ(log.snapshot().textsAt(0),
              joined<std::u16string>({{said(ada, takesCup), GetParam().text}, homeAsLast(ada)}));
}

INSTANTIATE_TEST_SUITE_P(
    Developer, CoffeeBarTest,
    ::testing::Values(BarCase{1, u"Ada is happily working. Coffee left: # ( 1 ml)."},
                      BarCase{9, u"Ada is happily working. Coffee left: # ( 9 ml)."},
                      BarCase{10, u"Ada is happily working. Coffee left: ## ( 10 ml)."},
                      BarCase{67, u"Ada is happily working. Coffee left: ####### ( 67 ml)."},
                      BarCase{100, u"Ada is happily working. Coffee left: ########### ( 100 ml)."},
                      BarCase{109, u"Ada is happily working. Coffee left: ########### ( 109 ml)."},
                      BarCase{190, u"Ada is happily working. Coffee left: #################### ( 190 ml)."},
                      BarCase{199, u"Ada is happily working. Coffee left: #################### ( 199 ml)."}),
    [](const auto& info) { return "Left" + std::to_string(info.param.left); });

struct EndOfBusinessCase {
    const char* name;
    std::vector<int> drinks;
    // Where he is held when the day ends: at a draw, or else at a sleep.
    int heldDraw;
    std::chrono::milliseconds heldSleep;
    int occurrence;
    Texts texts;
    Sleeps sleeps;
    std::size_t draws;
};

void PrintTo(const EndOfBusinessCase& endCase, std::ostream* stream)
{
    *stream << endCase.name;
}

class EndOfBusinessTest : public DeveloperTest, public ::testing::WithParamInterface<EndOfBusinessCase> {};

// Wherever the end of business finds him, he finishes that step, refill
// included, sleeps once more and brings his cup back with what is left in it.
TEST_P(EndOfBusinessTest, FinishesTheStepHeIsInAndGoesHome)
{
    const EndOfBusinessCase& endCase = GetParam();
    Developer& developer = hire(ada, 4, endCase.drinks);
    const auto held = endCase.heldDraw > 0 ? randoms.back().holdDraw(endCase.heldDraw)
                                           : sleeper.holdAt(4, endCase.heldSleep, endCase.occurrence);

    startWorking(developer);
    ASSERT_TRUE(held->waitUntilReached());
    Developer::EOB = true;
    held->release();
    ASSERT_TRUE(waitUntilHome(developer));

    const EventLog::Record record = log.snapshot();
    EXPECT_EQ(record.textsAt(4), endCase.texts);
    EXPECT_EQ(record.sleepsAt(4), endCase.sleeps);
    EXPECT_EQ(randoms.back().requests().size(), endCase.draws);
    EXPECT_EQ(developer.hasCoffee, 200);
}

const Texts oneStepDay = joined<std::u16string>({cupAndFirstBrew(ada), homeAsLast(ada)});
const Sleeps oneStepDaySleeps = joined<std::int64_t>({cupAndFirstBrewSleeps, {600, 1000, 3000}});

INSTANTIATE_TEST_SUITE_P(
    Developer, EndOfBusinessTest,
    ::testing::Values(
        // Before his first giveCup has returned he still does one whole step.
        EndOfBusinessCase{"WhileHeTakesHisCup", {30}, 0, 400ms, 1, oneStepDay, oneStepDaySleeps, 1},
        EndOfBusinessCase{"WhileHeBrews", {30}, 0, 300ms, 3, oneStepDay, oneStepDaySleeps, 1},
        EndOfBusinessCase{"WhileHePours", {30}, 0, 750ms, 1, oneStepDay, oneStepDaySleeps, 1},
        EndOfBusinessCase{"DuringHisSleep", {30}, 0, 600ms, 1, oneStepDay, oneStepDaySleeps, 1},
        // Held in the fifth draw, just after his test found the day going
        // on: that step empties the cup, so it takes him to the machine.
        EndOfBusinessCase{"JustAfterHisTest",
                          {30, 50, 50, 50, 50},
                          5,
                          0ms,
                          0,
                          joined<std::u16string>(
                              {cupAndFirstBrew(ada),
                               {workingText(ada, u"################", u"150"), workingText(ada, u"###########", u"100"),
                                workingText(ada, u"######", u"50"), said(ada, needsCoffee), said(ada, takesCoffee)},
                               homeAsLast(ada)}),
                          joined<std::int64_t>({cupAndFirstBrewSleeps, {600, 600, 600, 600, 750, 600, 1000, 3000}}),
                          5}),
    [](const auto& info) { return std::string(info.param.name); });

// Bob needs coffee while Ada brews and blocks on the lock; the day ends while
// he waits. He shows nothing until her visit is over, then only pours from
// her fresh pot, drinks nothing more and goes home with a full cup.
TEST_F(DeveloperTest, EndOfBusinessWhileWaitingForTheLockStillFetchesHisCoffee)
{
    Developer& bobDeveloper = hire(bob, 1, {20});
    Developer& adaDeveloper = hire(ada, 0, {30});
    const auto bobDraws = randoms[0].holdDraw(1);
    const auto adaBrews = sleeper.holdAt(0, 300ms, 3);

    const auto bobThread = startWorking(bobDeveloper);
    ASSERT_TRUE(bobDraws->waitUntilReached());
    const auto adaThread = startWorking(adaDeveloper);
    ASSERT_TRUE(adaBrews->waitUntilReached());
    bobDraws->release();
    ASSERT_TRUE(log.waitUntil([](const EventLog::Record& record) { return record.latest(1) == said(bob, needsCoffee); },
                              "Bob to need coffee"));
    ASSERT_TRUE(LockProbe::waitForWaiter(*machine.myMutex, "Bob"));
    Developer::EOB = true;
    adaBrews->release();
    ASSERT_TRUE(waitUntilHome(adaDeveloper));
    ASSERT_TRUE(waitUntilHome(bobDeveloper));

    const EventLog::Record record = log.snapshot();
    const Texts bobTexts = record.textsAt(1);
    const Sleeps bobSleeps = record.sleepsAt(1);
    // Whether he or Ada brings the last cup back differs from run to run.
    ASSERT_GE(bobTexts.size(), 5u);
    EXPECT_EQ(Texts(bobTexts.begin(), bobTexts.begin() + 4),
              (Texts{said(bob, takesCup), said(bob, needsCoffee), said(bob, takesCoffee), said(bob, returnsCup)}));
    EXPECT_EQ(bobTexts.back(), said(bob, wentHome));
    ASSERT_GE(bobSleeps.size(), 4u);
    EXPECT_EQ(Sleeps(bobSleeps.begin(), bobSleeps.begin() + 4), (Sleeps{400, 750, 600, 1000}));
    EXPECT_EQ(randoms[0].requests().size(), 1u) << "Bob drank again after the end of business";
    EXPECT_EQ(bobDeveloper.hasCoffee, 200);
    EXPECT_EQ(machine.hasCoffee, 1200);
    EXPECT_EQ(record.hides, 1);

    const auto adaVisitEnds = record.indexOf([&](const OfficeEvent& event) {
        return event.thread == adaThread && event.kind == OfficeEvent::Kind::SleepEnded && event.duration == 750ms;
    });
    const auto bobNeeds = record.indexOf(
        [&](const OfficeEvent& event) { return event.thread == bobThread && event.text == said(bob, needsCoffee); });
    const auto bobNext = record.indexOf([&](const OfficeEvent& event) {
        return event.thread == bobThread && event.kind == OfficeEvent::Kind::StatusText
               && event.text == said(bob, takesCoffee);
    });
    EXPECT_LT(bobNeeds, adaVisitEnds);
    EXPECT_GT(bobNext, adaVisitEnds) << "Bob poured before Ada's visit was over";
}

// Ada, the only one with a cup, brings it back after the day has ended while
// Bob still waits for his: the cupboard is full, and later full again when
// Bob, who does one whole step with his cup, returns it.
TEST_F(DeveloperTest, LateDeveloperFillsTheCupboardASecondTime)
{
    Developer& adaDeveloper = hire(ada, 0, {30});
    Developer& bobDeveloper = hire(bob, 1, {20});
    const auto adaWorks = sleeper.holdAt(0, 600ms);
    startWorking(adaDeveloper);
    ASSERT_TRUE(adaWorks->waitUntilReached());
    Developer::EOB = true;
    const auto adaReturns = sleeper.holdAt(0, 1000ms);
    adaWorks->release();
    ASSERT_TRUE(adaReturns->waitUntilReached());

    const auto bobThread = startWorking(bobDeveloper);
    ASSERT_TRUE(LockProbe::waitForWaiter(*machine.myMutex, "Bob"));
    EXPECT_TRUE(log.snapshot().textsAt(1).empty()) << "Bob showed something while waiting for the lock";
    adaReturns->release();
    ASSERT_TRUE(waitUntilHome(adaDeveloper));
    ASSERT_TRUE(waitUntilHome(bobDeveloper));

    const EventLog::Record record = log.snapshot();
    EXPECT_EQ(record.textsAt(0), joined<std::u16string>({cupAndFirstBrew(ada), homeAsLast(ada)}));
    EXPECT_EQ(record.textsAt(1),
              joined<std::u16string>(
                  {{said(bob, takesCup), said(bob, needsCoffee), said(bob, takesCoffee)}, homeAsLast(bob)}));
    EXPECT_EQ(record.sleepsAt(1), (Sleeps{400, 750, 600, 1000, 3000}));
    EXPECT_EQ(record.hides, 2);
    EXPECT_EQ(machine.hasCups, 10);
    const auto firstHide =
        record.indexOf([](const OfficeEvent& event) { return event.kind == OfficeEvent::Kind::ButtonHidden; });
    const auto firstOfBob = record.indexOf([&](const OfficeEvent& event) { return event.thread == bobThread; });
    EXPECT_GT(firstOfBob, firstHide) << "Bob took his cup before Ada had turned the machine off";
}

} // namespace
