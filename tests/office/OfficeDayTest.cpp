/*
 * Stress-tests one coffee machine shared by a team of developer threads. The fixture connects the
 * machine and the developers to a recording board and a controlled sleeper built on the same event
 * log, and a watch listens on their hooks. The test starts a thread for each developer, waits on
 * the log until enough simulated sleep has added up, and signals the end of the day. Once the
 * threads have finished, it compares the final texts, the stock and the watch's tally.
 */
#include "ControlledSleeper.h"
#include "EventLog.h"
#include "LockProbe.h"
#include "MachineWatch.h"
#include "OfficeTexts.h"
#include "RecordingBoard.h"
#include "TestThreads.h"

#include "office/BuildThread.h"
#include "office/CoffeeMachine.h"
#include "office/Developer.h"
#include "office/SharedRandomSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>

using namespace std::chrono_literals;

namespace {

constexpr int teamSize = 10;
// This is 14,400,000 ms, compared with the summed sleep requests and not with elapsed time.
constexpr auto simulatedDay = std::chrono::milliseconds(4h);

std::u16string developerName(int position)
{
    // One character holds the digit, so this works for positions 0 to 9: 3 gives Developer3. A
    // team larger than ten would need another conversion.
    return u"Developer" + std::u16string(1, static_cast<char16_t>(u'0' + position));
}

class OfficeDayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Developer::EOB = false;
        machine.Create();
        // The hooks go in before the test starts its threads, so even the first visit is watched.
        watch.attach(board, sleeper);
        for (int position = 0; position < teamSize; ++position)
            team.emplace_back(services).Create(developerName(position), position, machine);
    }

    void TearDown() override
    {
        // A failed ASSERT leaves the test body early, possibly before the day was ended there, so
        // it is ended here before the threads are joined.
        Developer::EOB = true;
        EXPECT_TRUE(threads.waitUntilFinished("every developer to go home at the end of the test"));
        threads.joinAll();
        Developer::EOB = false;
    }

    // Only summaries: a long day logs far too much to keep every event.
    EventLog log{false};
    // Members are built from top to bottom and destroyed in reverse, so each must stay below those
    // its initializer names.
    RecordingBoard board{log};
    ControlledSleeper sleeper{log};
    SharedRandomSource random;
    OfficeServices services{board, sleeper, random};
    CoffeeMachine machine{services};
    LockProbe probe;
    MachineWatch watch{machine, probe};
    // A growing deque leaves earlier elements where they are, so a Developer's address stays
    // valid.
    std::deque<Developer> team;
    TestThreads threads;
};

// Ten developers on one machine, with sleeps that return at once, until each
// has slept through hours of his day; the watch checks every visit to the
// machine. Then the day ends and everyone goes home.
TEST_F(OfficeDayTest, TenDevelopersShareTheMachineThroughALongDay)
{
    for (Developer& developer : team)
        threads.start([&developer] { BuildThread(&developer); });
    ASSERT_TRUE(log.waitUntil(
        [](const EventLog::Record& record) {
            for (int position = 0; position < teamSize; ++position) {
                // A line with no entry has not slept yet and keeps the test waiting.
                const auto slept = record.slept.find(position);
                if (slept == record.slept.end() || slept->second < simulatedDay)
                    return false;
            }
            return true;
        },
        "every developer to have slept four simulated hours", 60s));

    Developer::SignalEOB(board);
    ASSERT_TRUE(threads.waitUntilFinished("every developer to go home"));

    const EventLog::Record record = log.snapshot();
    for (const Developer& developer : team)
        EXPECT_EQ(record.latest(developer.Position), OfficeTexts::said(developer.Name, OfficeTexts::wentHome));
    EXPECT_EQ(machine.hasCups, 10);
    EXPECT_GE(record.hides, 1);
    EXPECT_EQ(watch.violations(), 0) << "first: " << watch.firstViolation();
    EXPECT_GE(watch.visits(), 3 * teamSize) << "the watch missed visits: each developer comes for his cup, his "
                                               "first coffee and his return";
}

} // namespace
