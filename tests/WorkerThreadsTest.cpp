#include "WorkerThreads.h"
#include "FixedRandomSource.h"
#include "RecordingStatusBoard.h"
#include "SteppedSleeper.h"
#include "ThreadCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

using namespace std::chrono_literals;

namespace {

constexpr auto stepSleep = 600ms;

bool allHeld(const SteppedSleeper::Workers& workers, std::size_t count)
{
    return workers.size() == count && std::ranges::all_of(workers, [](const auto& entry) { return entry.second.held; });
}

class WorkerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Developer::EOB = false;
        office.createMachine(services);
        office.createDevelopers(services);
        threadsBefore = runningThreadCount();
    }

    // Every developer goes home against sleeps that no longer wait; threads
    // still attached are joined, detached ones are waited for. Reading the
    // last texts through the board orders their last use of the office
    // before its destruction.
    void TearDown() override
    {
        Developer::EOB = true;
        sleeper.openAll();
        for (std::thread& handle : handles) {
            if (handle.joinable())
                handle.join();
        }
        EXPECT_TRUE(waitUntil(
            [this] {
                for (int i = 0; i < Office::teamSize; ++i) {
                    const auto history = board.lineHistory(i);
                    if (history.empty() || history.back().text != office.devName[i] + u" went home.")
                        return false;
                }
                return true;
            },
            10s))
            << "every developer should have gone home";
        EXPECT_TRUE(waitForThreadCount(threadsBefore, 10s)) << "every worker thread should have ended";
        Developer::EOB = false;
    }

    // Waits until one developer is held at the machine handing out his cup,
    // with the lock, while the nine others wait for it.
    std::thread::id firstAtTheMachine()
    {
        std::thread::id first;
        EXPECT_TRUE(sleeper.waitUntil([&](const auto& workers) {
            if (!allHeld(workers, 1))
                return false;
            first = workers.begin()->first;
            return true;
        })) << "one developer should be held in his first sleep";
        return first;
    }

    RecordingStatusBoard board;
    SteppedSleeper sleeper;
    FixedRandomSource random{50};
    const OfficeServices services{board, sleeper, random};
    Office office;
    ThreadHandles handles;
    std::vector<long> attachedAtButtonChange;
    int threadsBefore = 0;
};

TEST_F(WorkerThreadsTest, NoWorkerEndsBeforeShutDownAndEachWritesOnlyHisOwnLine)
{
    constexpr long manySteps = 40;
    sleeper.holdWhen([](const auto& sleeps) { return std::ranges::count(sleeps, stepSleep) == manySteps; });

    StartWorkerThreads(office, handles);

    ASSERT_TRUE(sleeper.waitUntil([](const auto& workers) { return allHeld(workers, Office::teamSize); }))
        << "all ten developers should reach their step " << manySteps;
    EXPECT_EQ(runningThreadCount(), threadsBefore + Office::teamSize);
    for (int i = 0; i < Office::teamSize; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        ASSERT_TRUE(handles[i].joinable());
        const auto history = board.lineHistory(i);
        ASSERT_FALSE(history.empty());
        for (const auto& [text, thread] : history) {
            EXPECT_EQ(thread, handles[i].get_id())
                << "written by another thread: " << std::string(text.begin(), text.end());
            EXPECT_FALSE(text.ends_with(u" returns his cup to the kitchen.") || text.ends_with(u" went home."));
        }
    }
    EXPECT_TRUE(board.buttonChanges().empty());
}

TEST_F(WorkerThreadsTest, ShutDownSignalsFirstAndDetachesEveryThreadOnlyOnce)
{
    StartWorkerThreads(office, handles);
    firstAtTheMachine();
    // The last developer home hides the button from his own thread; only the
    // test's changes are looked at.
    board.onButtonChange = [this, testThread = std::this_thread::get_id()] {
        if (std::this_thread::get_id() == testThread)
            attachedAtButtonChange.push_back(std::ranges::count_if(handles, &std::thread::joinable));
    };

    EXPECT_EQ(ShutDown(board, handles), 0);

    EXPECT_EQ(board.buttonChanges(), (std::vector<std::string>{"text Office is closing!", "disabled"}));
    EXPECT_EQ(attachedAtButtonChange, (std::vector<long>{10, 10})) << "the signal comes before the first detach";
    EXPECT_TRUE(Developer::EOB);
    for (const std::thread& handle : handles)
        EXPECT_FALSE(handle.joinable());

    Developer::EOB = false;
    EXPECT_EQ(ShutDown(board, handles), 0);

    EXPECT_EQ(board.buttonChanges(),
              (std::vector<std::string>{"text Office is closing!", "disabled", "text Office is closing!", "disabled"}));
    EXPECT_TRUE(Developer::EOB) << "a second call signals again";
    for (const std::thread& handle : handles)
        EXPECT_EQ(handle.get_id(), std::thread::id());
}

TEST_F(WorkerThreadsTest, ShutDownReturnsWhileADeveloperHoldsTheMachine)
{
    StartWorkerThreads(office, handles);
    const std::thread::id atTheMachine = firstAtTheMachine();

    // Run apart, so that a ShutDown that waited for the machine fails the test
    // instead of hanging it.
    auto shutDown = std::async(std::launch::async, [this] { return ShutDown(board, handles); });
    const bool returned = shutDown.wait_for(5s) == std::future_status::ready;
    if (!returned) {
        // Lets a ShutDown that waits for the workers end, so the test fails.
        Developer::EOB = true;
        sleeper.openAll();
    }
    ASSERT_TRUE(returned) << "ShutDown waited for the developer at the machine";

    const auto workers = sleeper.workers();
    EXPECT_TRUE(workers.at(atTheMachine).held);
    EXPECT_EQ(workers.at(atTheMachine).sleeps.size(), 1U) << "he is still in his first sleep, at the machine";
    const bool machineFree = office.Luigi->myMutex->try_lock();
    if (machineFree)
        office.Luigi->myMutex->unlock();
    EXPECT_FALSE(machineFree) << "the developer should still hold the machine";
    EXPECT_EQ(board.buttonChanges(), (std::vector<std::string>{"text Office is closing!", "disabled"}));
}

} // namespace
