/*
 * Calls BuildThread on the test's own thread, first with a developer and then with objects of
 * other types, and judges it by the log, the random draws and the machine's counts. SetUp clears
 * Developer::EOB and creates the machine; each test raises the flag before its call.
 */
#include "ControlledSleeper.h"
#include "EventLog.h"
#include "OfficeTexts.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"

#include "office/BuildThread.h"
#include "office/CoffeeMachine.h"
#include "office/Developer.h"
#include "office/Object.h"

#include <gtest/gtest.h>

namespace {

class BuildThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Developer::EOB = false;
        machine.Create();
    }

    void TearDown() override
    {
        Developer::EOB = false;
    }

    EventLog log;
    RecordingBoard board{log};
    ControlledSleeper sleeper{log};
    ScriptedRandom random{{10}};
    OfficeServices services{board, sleeper, random};
    CoffeeMachine machine{services};
};

// With the day already over, the working day is one step long, so it runs to
// its end on the test's thread.
TEST_F(BuildThreadTest, RunsTheWorkingDayOfTheDeveloperItIsGiven)
{
    Developer developer{services};
    developer.Create(u"Ada", 0, machine);
    Developer::EOB = true;

    EXPECT_EQ(BuildThread(&developer), nullptr);

    EXPECT_EQ(log.snapshot().latest(0), OfficeTexts::said(u"Ada", OfficeTexts::wentHome));
    // One draw means one step, and the cups went from 10 to 9 and back to 10.
    EXPECT_EQ(random.requests().size(), 1u);
    EXPECT_EQ(machine.hasCups, 10);
}

TEST_F(BuildThreadTest, DoesNothingForAnythingButADeveloper)
{
    Object object;
    // If a day were started here by mistake, the raised flag would let it end.
    Developer::EOB = true;

    EXPECT_EQ(BuildThread(&object), nullptr);
    EXPECT_EQ(BuildThread(&machine), nullptr);

    EXPECT_TRUE(log.snapshot().events.empty());
    EXPECT_TRUE(random.requests().empty());
    EXPECT_EQ(machine.hasCups, 10);
    EXPECT_EQ(machine.hasCoffee, 0);
}

} // namespace
