#include "ProgramTeardown.h"

#include "Program.h"
#include "ThreadCount.h"
#include "ui/MainWindow.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

void destroyOnceEveryoneWentHome(std::unique_ptr<Program>& program, int threadsBefore,
                                 std::chrono::milliseconds timeout)
{
    // The lines are read on this thread once the last texts have been handed
    // over, which orders the workers' last use of the office before its
    // destruction.
    const bool everyoneHome = QTest::qWaitFor(
        [&program] {
            return std::ranges::all_of(program->board->statusLines(),
                                       [](QLineEdit* line) { return line->text().endsWith(" went home."); });
        },
        static_cast<int>(timeout.count()));
    EXPECT_TRUE(everyoneHome) << "every developer should have gone home";
    const bool workersEnded = everyoneHome && waitForThreadCount(threadsBefore, timeout);
    EXPECT_TRUE(workersEnded) << "every worker thread should have ended";
    if (!workersEnded) {
        (void)program.release();
        return;
    }
    MainWindow* window = program->AppWindow;
    program.reset();
    delete window;
}
