/*
 * Staffs an office in its two steps, first the machine and then the developers, and checks the
 * resulting state after each. The board, sleeper and random source passed in are test doubles, so
 * a step that showed text, slept or drew a number would leave a trace. The closing checks expect
 * no such trace and an unchanged thread count.
 */
#include "OfficeStaffing.h"
#include "ControlledSleeper.h"
#include "EventLog.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"
#include "ThreadCount.h"

#include <gtest/gtest.h>

namespace {

TEST(OfficeStaffingTest, StaffsTenDevelopersAtOneCompleteMachineWithoutRunningAnything)
{
    EventLog log;
    RecordingBoard board{log};
    ControlledSleeper sleeper{log};
    ScriptedRandom random{{1}};
    const OfficeServices services{board, sleeper, random};
    const int threadsBefore = runningThreadCount();
    // Declared after the services, so it is destroyed before them.
    Office office;

    office.createMachine(services);
    // Fatal, because the following checks dereference the pointer.
    ASSERT_NE(office.Luigi, nullptr);
    EXPECT_NE(office.Luigi->myMutex, nullptr) << "the lock exists before any developer";
    EXPECT_EQ(office.Luigi->hasCups, 10);
    EXPECT_EQ(office.Luigi->hasCoffee, 0);

    office.createDevelopers(services);
    // Order matters: index i must match both DevTeam[i] and Position, so Trazzler is expected at
    // 2.
    const std::array<std::u16string, Office::teamSize> names = {u"Vendel",  u"Quobin", u"Trazzler", u"Mirrowen",
                                                                u"Felgar",  u"Oskrit", u"Palveyor", u"Zunder",
                                                                u"Drumbel", u"Kestl"};
    EXPECT_EQ(office.devName, names);
    for (int i = 0; i < Office::teamSize; ++i) {
        SCOPED_TRACE("developer " + std::to_string(i));
        const Developer* developer = office.DevTeam[i].get();
        ASSERT_NE(developer, nullptr);
        EXPECT_EQ(developer->Name, names[i]);
        EXPECT_EQ(developer->Position, i);
        EXPECT_EQ(developer->hasCoffee, 0);
        EXPECT_EQ(developer->machine, office.Luigi.get());
    }

    // Same values as before staffing: creating ten developers must use no cup.
    EXPECT_EQ(office.Luigi->hasCups, 10);
    EXPECT_EQ(office.Luigi->hasCoffee, 0);
    const std::vector<OfficeEvent> events = log.snapshot().events;
    EXPECT_TRUE(events.empty()) << "nothing is shown and nobody sleeps while the office is staffed; first: "
                                << (events.empty() ? "" : events.front().describe());
    EXPECT_TRUE(random.requests().empty());
    EXPECT_EQ(runningThreadCount(), threadsBefore);
}

} // namespace
