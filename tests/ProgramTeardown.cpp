#include "ProgramTeardown.h"

#include "Program.h"
#include "ThreadCount.h"
#include "ui/MainWindow.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

bool endTheDay(Program& program, const std::function<bool()>& everyoneHome, std::chrono::milliseconds timeout)
{
    // Without the board the office was never staffed, so no worker runs.
    if (!program.board)
        return true;
    ShutDown(*program.board, program.handles);
    const bool done = QTest::qWaitFor(everyoneHome, static_cast<int>(timeout.count()));
    EXPECT_TRUE(done) << "every developer should have gone home";
    return done;
}

void destroyOnceEveryoneWentHome(std::unique_ptr<Program>& program, int threadsBefore,
                                 std::chrono::milliseconds timeout)
{
    // The lines are read on this thread once the last texts have been handed
    // over, which orders the workers' last use of the office before its
    // destruction.
    const bool everyoneHome = endTheDay(
        *program,
        [&program] {
            return std::ranges::all_of(program->board->statusLines(),
                                       [](QLineEdit* line) { return line->text().endsWith(" went home."); });
        },
        timeout);
    bool workersEnded = false;
    if (everyoneHome) {
        const ::testing::AssertionResult threadsEnded = waitForThreadCount(threadsBefore, timeout);
        EXPECT_TRUE(threadsEnded) << "every worker thread should have ended";
        workersEnded = threadsEnded;
    }
    if (!workersEnded) {
        (void)program.release();
        return;
    }
    MainWindow* window = program->AppWindow;
    program.reset();
    delete window;
}
