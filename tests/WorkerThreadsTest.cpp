/*
 * Starts the office's worker threads with a controlled sleeper and checks what StartWorkerThreads
 * and ShutDown do to the threads, the button and the lines. A test sets its holds before the
 * threads start, acts while the developers stand still, and compares a snapshot of the shared log,
 * whose events carry their thread, with what it expects. ShutDown detaches the threads, so the
 * teardown goes by the log and the process's thread count, and the static flag Developer::EOB is
 * reset around each test.
 */
#include "WorkerThreads.h"
#include "ControlledSleeper.h"
#include "EventLog.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"
#include "ThreadCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The checkpoints pick a sleep by its length: 400 ms passes under the machine's lock while a cup
// is handed out, 600 ms ends each working step. Other timings in the office need the same change
// here.
constexpr auto cupSleep = 400ms;
constexpr auto stepSleep = 600ms;

bool isButtonChange(const OfficeEvent& event)
{
    using Kind = OfficeEvent::Kind;
    return event.kind == Kind::ButtonText || event.kind == Kind::ButtonDisabled || event.kind == Kind::ButtonHidden;
}

// The changes of the button, in the order made, e.g. "button disabled".
std::vector<std::string> buttonChanges(const EventLog::Record& record)
{
    std::vector<std::string> changes;
    for (const OfficeEvent& event : record.events) {
        if (isButtonChange(event))
            changes.push_back(event.describe());
    }
    return changes;
}

const std::vector<std::string> closing = {"button text: Office is closing!", "button disabled"};

class WorkerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Developer::EOB = false;
        office.createMachine(services);
        office.createDevelopers(services);
        // Counted after staffing but before any worker starts, so that this number plus teamSize
        // is the exact count while all of them work.
        threadsBefore = runningThreadCount();
    }

    // Every developer goes home against sleeps that no longer wait; threads
    // still attached are joined, detached ones are waited for. Reading the
    // last texts through the log orders their last use of the office before
    // its destruction.
    void TearDown() override
    {
        Developer::EOB = true;
        sleeper.releaseAll();
        // A test that never calls ShutDown leaves its handles joinable, and destroying a joinable
        // std::thread terminates the process.
        for (std::thread& handle : handles) {
            if (handle.joinable())
                handle.join();
        }
        EXPECT_TRUE(log.waitUntil(
            [this](const EventLog::Record& record) {
                for (int i = 0; i < Office::teamSize; ++i) {
                    if (record.latest(i) != office.devName[i] + u" went home.")
                        return false;
                }
                return true;
            },
            "every developer has gone home"));
        // A developer's last text is not his thread's last instruction. Only a thread count back
        // at its old value shows that no detached thread can still touch the office, board or log
        // about to be destroyed.
        EXPECT_TRUE(waitForThreadCount(threadsBefore, 10s)) << "every worker thread should have ended";
        Developer::EOB = false;
    }

    // Waits until the first developer at the machine is held there handing
    // out his cup, with the lock, while the nine others wait for it; returns
    // his thread.
    std::thread::id firstAtTheMachine(const Checkpoint& firstCup)
    {
        EXPECT_TRUE(firstCup.waitUntilReached());
        const EventLog::Record record = log.snapshot();
        const std::ptrdiff_t sleep =
            record.indexOf([](const OfficeEvent& event) { return event.kind == OfficeEvent::Kind::SleepBegan; });
        // Only the developer holding the lock can have begun a sleep, so the first one logged is
        // his. Without any, the default id matches no running thread.
        return sleep == -1 ? std::thread::id() : record.events[static_cast<std::size_t>(sleep)].thread;
    }

    // The order of these members matters: the fakes use the log and the services use the fakes.
    // Destruction runs backwards, so the log goes last, after the office.
    EventLog log;
    RecordingBoard board{log};
    ControlledSleeper sleeper{log};
    ScriptedRandom random{{50}};
    const OfficeServices services{board, sleeper, random};
    Office office;
    ThreadHandles handles;
    std::vector<long> attachedAtButtonChange;
    int threadsBefore = 0;
};

TEST_F(WorkerThreadsTest, NoWorkerEndsBeforeShutDownAndEachWritesOnlyHisOwnLine)
{
    constexpr int manySteps = 40;
    std::vector<std::shared_ptr<Checkpoint>> lastSteps;
    for (int i = 0; i < Office::teamSize; ++i)
        lastSteps.push_back(sleeper.holdAt(i, stepSleep, manySteps));

    StartWorkerThreads(office, handles);

    // Whoever arrives early stays held, so after this loop all ten stand still at once and the
    // thread count cannot change under the checks.
    for (const auto& lastStep : lastSteps)
        ASSERT_TRUE(lastStep->waitUntilReached()) << "all ten developers should reach their step " << manySteps;
    EXPECT_EQ(runningThreadCount(), threadsBefore + Office::teamSize);
    const EventLog::Record record = log.snapshot();
    for (int i = 0; i < Office::teamSize; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        ASSERT_TRUE(handles[i].joinable());
        ASSERT_FALSE(record.textsAt(i).empty());
    }
    for (const OfficeEvent& event : record.events) {
        if (event.kind != OfficeEvent::Kind::StatusText)
            continue;
        // The position is an index into handles below, so a bad one must end the test before it is
        // used.
        ASSERT_GE(event.position, 0);
        ASSERT_LT(event.position, Office::teamSize);
        EXPECT_EQ(event.thread, handles[event.position].get_id()) << "written by another thread: " << event.describe();
        EXPECT_FALSE(event.text.ends_with(u" returns his cup to the kitchen.") || event.text.ends_with(u" went home."))
            << event.describe();
    }
    EXPECT_EQ(buttonChanges(record), std::vector<std::string>{});
}

TEST_F(WorkerThreadsTest, ShutDownSignalsFirstAndDetachesEveryThreadOnlyOnce)
{
    // The last developer home hides the button from his own thread; only the
    // test's changes are looked at.
    board.onCall = [this, testThread = std::this_thread::get_id()](const OfficeEvent& event) {
        // Counts inside the button call, at the moment of the signal. A thread detached between
        // the relabelling and the disabling would give 10 and then 9.
        if (event.thread == testThread && isButtonChange(event))
            attachedAtButtonChange.push_back(std::ranges::count_if(handles, &std::thread::joinable));
    };
    // While the first cup is held under the lock, nobody can finish his day and hide the button,
    // so the log shows the changes of ShutDown alone.
    const auto firstCup = sleeper.holdOnAnyLine(cupSleep);
    StartWorkerThreads(office, handles);
    firstAtTheMachine(*firstCup);

    EXPECT_EQ(ShutDown(board, handles), 0);

    EXPECT_EQ(buttonChanges(log.snapshot()), closing);
    EXPECT_EQ(attachedAtButtonChange, (std::vector<long>{10, 10})) << "the signal comes before the first detach";
    EXPECT_TRUE(Developer::EOB);
    for (const std::thread& handle : handles)
        EXPECT_FALSE(handle.joinable());

    // Lowering the flag makes the later check prove that the second call raised it again. That
    // call meets detached handles, and detaching one of those again would throw.
    Developer::EOB = false;
    EXPECT_EQ(ShutDown(board, handles), 0);

    EXPECT_EQ(buttonChanges(log.snapshot()),
              (std::vector<std::string>{closing[0], closing[1], closing[0], closing[1]}));
    EXPECT_TRUE(Developer::EOB) << "a second call signals again";
    for (const std::thread& handle : handles)
        EXPECT_EQ(handle.get_id(), std::thread::id());
}

TEST_F(WorkerThreadsTest, ShutDownReturnsWhileADeveloperHoldsTheMachine)
{
    const auto firstCup = sleeper.holdOnAnyLine(cupSleep);
    StartWorkerThreads(office, handles);
    const std::thread::id atTheMachine = firstAtTheMachine(*firstCup);

    // Run apart, so that a ShutDown that waited for the machine fails the test
    // instead of hanging it.
    auto shutDown = std::async(std::launch::async, [this] { return ShutDown(board, handles); });
    // A future from std::async blocks in its destructor until its task ends. After a timeout the
    // workers must therefore be let go before the failed assertion leaves the test.
    const bool returned = shutDown.wait_for(5s) == std::future_status::ready;
    if (!returned) {
        // Lets a ShutDown that waits for the workers end, so the test fails.
        Developer::EOB = true;
        sleeper.releaseAll();
    }
    ASSERT_TRUE(returned) << "ShutDown waited for the developer at the machine";

    const EventLog::Record record = log.snapshot();
    const auto sleepsOfHis = [&](OfficeEvent::Kind kind) {
        return std::ranges::count_if(record.events, [&](const OfficeEvent& event) {
            return event.kind == kind && event.thread == atTheMachine;
        });
    };
    EXPECT_EQ(sleepsOfHis(OfficeEvent::Kind::SleepBegan), 1) << "he is in his first sleep, at the machine";
    EXPECT_EQ(sleepsOfHis(OfficeEvent::Kind::SleepEnded), 0) << "he is still in it";
    // A lock gained here is given back before the check, or the developers could not get to the
    // machine during the teardown.
    const bool machineFree = office.Luigi->myMutex->try_lock();
    if (machineFree)
        office.Luigi->myMutex->unlock();
    EXPECT_FALSE(machineFree) << "the developer should still hold the machine";
    EXPECT_EQ(buttonChanges(record), closing);
}

} // namespace
