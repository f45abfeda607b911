/*
 * Checks the coffee machine's three visits, each of which should run from start to end under the
 * machine's lock. Single visits run on the test's thread, where callbacks from the board and the
 * sleeper look at the lock and the counts at each step. Paired visits run on two threads: one is
 * held inside a sleep until the other is blocked on the lock. The sleeper only logs durations, so
 * a visit takes no real time unless it is held, and the log is then compared with the expected
 * texts and sleeps.
 */
#include "ControlledSleeper.h"
#include "EventLog.h"
#include "LockProbe.h"
#include "OfficeTexts.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"
#include "TestThreads.h"

#include "office/CoffeeMachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace OfficeTexts;

namespace {

// Lets a table row name the machine call it wants; visit turns it into the call.
enum class Operation { GiveCup, GiveCoffee, ReturnCup };

int visit(CoffeeMachine& machine, Operation operation, const std::u16string& name, int position)
{
    switch (operation) {
    case Operation::GiveCup:
        return machine.giveCup(name, position);
    case Operation::GiveCoffee:
        return machine.giveCoffee(name, position);
    case Operation::ReturnCup:
        return machine.returnCup(name, position);
    }
    // Reached only with a value outside the enumeration. No row of the visit table expects -1, so
    // such a value would fail its test.
    return -1;
}

// The two lines differ so that textsAt and sleepsAt can tell the visitors apart. The helpers shows
// and sleeps have adaLine built in, so expectations made with them fit only visits on Ada's line.
constexpr int adaLine = 3;
constexpr int bobLine = 5;
const std::u16string ada = u"Ada";
const std::u16string bob = u"Bob";

// What a visit shows, in the form OfficeEvent::describe gives; the ends of
// the sleeps are left out.
std::string shows(std::u16string_view text)
{
    return OfficeEvent{OfficeEvent::Kind::StatusText, adaLine, std::u16string(text), {}, {}}.describe();
}

std::string sleeps(std::chrono::milliseconds duration)
{
    return OfficeEvent{OfficeEvent::Kind::SleepBegan, adaLine, {}, duration, {}}.describe();
}

// Hiding the button belongs to no status line, hence the -1 as position.
const std::string hides = OfficeEvent{OfficeEvent::Kind::ButtonHidden, -1, {}, {}, {}}.describe();

std::vector<std::string> steps(const EventLog::Record& record)
{
    std::vector<std::string> described;
    // The sleeper logs the end of a sleep right after its beginning on the same thread, so
    // dropping the ends loses nothing about the order. A giveCup logs three events and yields two
    // strings: the text and the 400 ms sleep.
    for (const OfficeEvent& event : record.events)
        if (event.kind != OfficeEvent::Kind::SleepEnded)
            described.push_back(event.describe());
    return described;
}

// The full visit to a pot that has to be brewed: eight stages with a text and a 300 ms sleep each,
// then the pouring, which makes 18 entries and 3150 ms in all.
std::vector<std::string> brewingAndPouring()
{
    std::vector<std::string> expected;
    for (int stage = 1; stage <= 8; ++stage) {
        expected.push_back(shows(brewingStage(ada, stage)));
        expected.push_back(sleeps(300ms));
    }
    expected.push_back(shows(said(ada, takesCoffee)));
    expected.push_back(sleeps(750ms));
    return expected;
}

class CoffeeMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Create makes the mutex, so it has to run before any visit and before a test dereferences
        // myMutex.
        machine.Create();
    }

    void TearDown() override
    {
        // A worker held at a checkpoint would never end, so the holds must be released before the
        // join.
        sleeper.releaseAll();
        threads.joinAll();
    }

    // The board and the sleeper write to this log, so it is declared first and destroyed last. The
    // threads come last and are destroyed first, while everything they use still exists.
    EventLog log;
    RecordingBoard board{log};
    ControlledSleeper sleeper{log};
    ScriptedRandom random{{1}};
    CoffeeMachine machine{OfficeServices{board, sleeper, random}};
    LockProbe probe;
    TestThreads threads;
};

// Uses no fixture, because CoffeeMachineTest has already called Create before a test body runs and
// this test needs to see the state before that.
TEST(CoffeeMachineCreateTest, StartsWithTenCupsAnEmptyPotAndNoLockUntilCreated)
{
    EventLog log;
    RecordingBoard board{log};
    ControlledSleeper sleeper{log};
    ScriptedRandom random{{1}};
    CoffeeMachine machine{OfficeServices{board, sleeper, random}};
    EXPECT_EQ(machine.hasCups, 10);
    EXPECT_EQ(machine.hasCoffee, 0);
    EXPECT_EQ(machine.myMutex, nullptr);

    // The pot is already empty after construction, so it is filled first to make the reset by
    // Create visible.
    machine.hasCoffee = 600;
    EXPECT_EQ(machine.Create(), 0);
    EXPECT_EQ(machine.hasCups, 10);
    EXPECT_EQ(machine.hasCoffee, 0) << "Create empties the pot";
    EXPECT_NE(machine.myMutex, nullptr) << "Create makes the lock";
    EXPECT_TRUE(log.snapshot().events.empty()) << "neither shows nor sleeps anything";
}

struct VisitCase {
    // Also becomes the last part of the test's name, so it must be unique within its table and
    // contain only letters, digits and underscores.
    const char* name;
    Operation operation;
    std::int32_t cupsBefore;
    std::int32_t coffeeBefore;
    int result;
    std::int32_t cupsAfter;
    std::int32_t coffeeAfter;
    std::vector<std::string> steps;
};

// GoogleTest finds this overload by itself and prints the case's name in messages where it would
// otherwise dump the bytes of the struct.
void PrintTo(const VisitCase& visitCase, std::ostream* stream)
{
    *stream << visitCase.name;
}

class MachineVisitTest : public CoffeeMachineTest, public ::testing::WithParamInterface<VisitCase> {};

// Each visit shows its texts and sleeps in order, and every one of its steps
// happens with the lock held; the counts have their final values by the last
// of them, so they too change under the lock.
TEST_P(MachineVisitTest, ShowsSleepsAndCountsUnderTheLock)
{
    const VisitCase& visitCase = GetParam();
    // Set after SetUp, whose Create would otherwise put the counts back to 10 and 0.
    machine.hasCups = visitCase.cupsBefore;
    machine.hasCoffee = visitCase.coffeeBefore;

    std::vector<std::string> outsideTheLock;
    // Overwritten at each step, so after the visit these hold what its last step saw. Taking a cup
    // from 10 must leave 9 here; if the count changed only after that last step, 10 would stay
    // here although hasCups ends at 9.
    std::int32_t lastCupsSeen = visitCase.cupsBefore;
    std::int32_t lastCoffeeSeen = visitCase.coffeeBefore;
    auto lookInside = [&](const std::string& step) {
        if (!probe.isHeld(*machine.myMutex))
            outsideTheLock.push_back(step);
        lastCupsSeen = machine.hasCups;
        lastCoffeeSeen = machine.hasCoffee;
    };
    // The callbacks refer to locals of this test. That works because the visit runs on the test's
    // own thread and has returned before the locals are gone.
    board.onCall = [&](const OfficeEvent& event) { lookInside(event.describe()); };
    sleeper.beforeSleep = [&](int position, std::chrono::milliseconds duration) {
        lookInside(OfficeEvent{OfficeEvent::Kind::SleepBegan, position, {}, duration, {}}.describe());
    };
    sleeper.afterSleep = [&](int position, std::chrono::milliseconds duration) {
        lookInside(OfficeEvent{OfficeEvent::Kind::SleepEnded, position, {}, duration, {}}.describe());
    };

    EXPECT_EQ(visit(machine, visitCase.operation, ada, adaLine), visitCase.result);

    EXPECT_EQ(steps(log.snapshot()), visitCase.steps);
    EXPECT_EQ(machine.hasCups, visitCase.cupsAfter);
    EXPECT_EQ(machine.hasCoffee, visitCase.coffeeAfter);
    // The message is evaluated only when the check fails, so front is not called on an empty
    // vector.
    EXPECT_TRUE(outsideTheLock.empty()) << "first step without the lock: " << outsideTheLock.front();
    EXPECT_EQ(lastCupsSeen, visitCase.cupsAfter) << "the cupboard changed after the visit's last locked step";
    EXPECT_EQ(lastCoffeeSeen, visitCase.coffeeAfter) << "the pot changed after the visit's last locked step";
}

// The numbers in a row are cups and coffee before, the result, then cups and coffee after. A fresh
// pot holds 1600 ml, so brewing and pouring 200 leaves 1400. It leaves 1400 from -200 as well,
// because brewing sets the amount and does not add to it. An empty cupboard still hands out a cup
// and goes to -1. The machine is turned off only when a return brings the count to exactly 10: 9
// to 10 does it, 8 to 9 and 10 to 11 do not.
INSTANTIATE_TEST_SUITE_P(
    CoffeeMachine, MachineVisitTest,
    ::testing::Values(
        VisitCase{
            "CupFromAFullCupboard", Operation::GiveCup, 10, 0, 0, 9, 0, {shows(said(ada, takesCup)), sleeps(400ms)}},
        VisitCase{
            "CupFromAnEmptyCupboard", Operation::GiveCup, 0, 0, 0, -1, 0, {shows(said(ada, takesCup)), sleeps(400ms)}},
        VisitCase{"CoffeeFromAnEmptyPotBrewsFirst", Operation::GiveCoffee, 10, 0, 200, 10, 1400, brewingAndPouring()},
        VisitCase{"CoffeeFromANegativePotBrewsAFreshPot", Operation::GiveCoffee, 10, -200, 200, 10, 1400,
                  brewingAndPouring()},
        VisitCase{"CoffeeFromAFreshPotOnlyPours",
                  Operation::GiveCoffee,
                  10,
                  1400,
                  200,
                  10,
                  1200,
                  {shows(said(ada, takesCoffee)), sleeps(750ms)}},
        VisitCase{"LastCoffeeOfThePotEmptiesIt",
                  Operation::GiveCoffee,
                  10,
                  200,
                  200,
                  10,
                  0,
                  {shows(said(ada, takesCoffee)), sleeps(750ms)}},
        VisitCase{"ReturnThatLeavesTheCupboardShort",
                  Operation::ReturnCup,
                  8,
                  0,
                  0,
                  9,
                  0,
                  {shows(said(ada, returnsCup)), sleeps(1000ms)}},
        VisitCase{"ReturnThatFillsTheCupboardTurnsTheMachineOff",
                  Operation::ReturnCup,
                  9,
                  0,
                  0,
                  10,
                  0,
                  {shows(said(ada, returnsCup)), sleeps(1000ms), shows(said(ada, turnsOff)), sleeps(3000ms), hides}},
        VisitCase{"ReturnPastAFullCupboardDoesNot",
                  Operation::ReturnCup,
                  10,
                  0,
                  0,
                  11,
                  0,
                  {shows(said(ada, returnsCup)), sleeps(1000ms)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cups go from 10 to 9 and back to 10 twice, so each return is the last one of its round and
// hides the button again. Nothing remembers that the machine was turned off before.
TEST_F(CoffeeMachineTest, EveryReturnThatFillsTheCupboardTurnsTheMachineOff)
{
    machine.giveCup(ada, adaLine);
    machine.returnCup(ada, adaLine);
    machine.giveCup(bob, bobLine);
    machine.returnCup(bob, bobLine);

    const EventLog::Record record = log.snapshot();
    EXPECT_EQ(record.hides, 2);
    EXPECT_EQ(record.latest(adaLine), said(ada, turnsOff));
    EXPECT_EQ(record.latest(bobLine), said(bob, turnsOff));
    // Bob's 400 ms for taking the cup, 1000 ms for returning it and 3000 ms for turning the
    // machine off.
    EXPECT_EQ(record.sleepsAt(bobLine), (std::vector<std::int64_t>{400, 1000, 3000}));
    EXPECT_EQ(machine.hasCups, 10);
}

// The first fields set up Ada's visit and the sleep in which she is held; the colleague fields say
// what Bob does meanwhile and what his line must show for it.
struct HoldCase {
    const char* name;
    Operation operation;
    std::int32_t cupsBefore;
    std::int32_t coffeeBefore;
    std::chrono::milliseconds heldSleep;
    // Counts the sleeps of that length on Ada's line, starting at 1. With 300 ms and 3 she stops
    // in the third brewing stage, after two full ones.
    int occurrence;
    Operation colleagueOperation;
    std::vector<std::u16string> colleagueTexts;
    std::vector<std::int64_t> colleagueSleeps;
};

void PrintTo(const HoldCase& holdCase, std::ostream* stream)
{
    *stream << holdCase.name;
}

class MachineHoldsOffTest : public CoffeeMachineTest, public ::testing::WithParamInterface<HoldCase> {};

// Ada is held inside a visit while Bob blocks on the lock: Bob's line shows
// nothing until her whole visit is over, and then he does his own.
TEST_P(MachineHoldsOffTest, ColleagueWaitsForTheWholeVisit)
{
    const HoldCase& holdCase = GetParam();
    machine.hasCups = holdCase.cupsBefore;
    machine.hasCoffee = holdCase.coffeeBefore;
    // Placed before her thread starts, since a hold counts only the sleeps that begin after it was
    // asked for.
    const auto adaHeld = sleeper.holdAt(adaLine, holdCase.heldSleep, holdCase.occurrence);

    const auto adaThread = threads.start([&] { visit(machine, holdCase.operation, ada, adaLine); });
    // Ada is inside her visit and has the lock from here on, so Bob, who starts only now, cannot
    // get in first.
    ASSERT_TRUE(adaHeld->waitUntilReached());
    const auto bobThread = threads.start([&] { visit(machine, holdCase.colleagueOperation, bob, bobLine); });
    // Without this wait the next check could pass merely because Bob's thread had not yet reached
    // the machine.
    ASSERT_TRUE(LockProbe::waitForWaiter(*machine.myMutex, "Bob"));
    EXPECT_TRUE(log.snapshot().textsAt(bobLine).empty()) << "Bob showed something while waiting for the lock";
    adaHeld->release();
    ASSERT_TRUE(threads.waitUntilFinished("Ada's and Bob's visits"));

    const EventLog::Record record = log.snapshot();
    EXPECT_EQ(record.textsAt(bobLine), holdCase.colleagueTexts);
    EXPECT_EQ(record.sleepsAt(bobLine), holdCase.colleagueSleeps);
    // Compares places in the log by thread, not by line: hiding the button is also a step of Ada's
    // visit but has no line of its own.
    const auto lastOfAda = record.lastIndexOf([&](const OfficeEvent& event) { return event.thread == adaThread; });
    const auto firstOfBob = record.indexOf([&](const OfficeEvent& event) { return event.thread == bobThread; });
    EXPECT_GT(firstOfBob, lastOfAda) << "Bob was at the machine before Ada's visit was over";
}

// Each length of sleep the machine uses has one row in which Ada is held there. She returns a cup
// to 8 in one row, which makes 9 and ends after 1000 ms, and to 9 in another, which makes 10 and
// leads to the 3000 ms of turning off.
INSTANTIATE_TEST_SUITE_P(CoffeeMachine, MachineHoldsOffTest,
                         ::testing::Values(HoldCase{"WhileACupIsHandedOut",
                                                    Operation::GiveCup,
                                                    10,
                                                    0,
                                                    400ms,
                                                    1,
                                                    Operation::GiveCup,
                                                    {said(bob, takesCup)},
                                                    {400}},
                                           // Behind a brewing colleague the pot holds 1400 ml, so Bob only pours.
                                           HoldCase{"WhileAPotBrews",
                                                    Operation::GiveCoffee,
                                                    10,
                                                    0,
                                                    300ms,
                                                    3,
                                                    Operation::GiveCoffee,
                                                    {said(bob, takesCoffee)},
                                                    {750}},
                                           HoldCase{"WhileCoffeeIsPoured",
                                                    Operation::GiveCoffee,
                                                    10,
                                                    1400,
                                                    750ms,
                                                    1,
                                                    Operation::GiveCoffee,
                                                    {said(bob, takesCoffee)},
                                                    {750}},
                                           HoldCase{"WhileACupIsReturned",
                                                    Operation::ReturnCup,
                                                    8,
                                                    0,
                                                    1000ms,
                                                    1,
                                                    Operation::GiveCup,
                                                    {said(bob, takesCup)},
                                                    {400}},
                                           HoldCase{"WhileTheMachineIsTurnedOff",
                                                    Operation::ReturnCup,
                                                    9,
                                                    0,
                                                    3000ms,
                                                    1,
                                                    Operation::GiveCup,
                                                    {said(bob, takesCup)},
                                                    {400}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
