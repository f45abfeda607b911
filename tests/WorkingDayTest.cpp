/*
 * Plays office days on the real window and judges them by the texts its lines showed. The fixture
 * connects to the lines before the workers start, records each change with the button's state, and
 * passes the click from the queue to the program's loop by hand. Waiting goes through
 * QTest::qWaitFor, which keeps Qt's events running meanwhile. Once the worker threads have ended,
 * a DayChecker reads the record in the order it was shown.
 */
#include "DayChecker.h"
#include "Program.h"
#include "ProgramStartUp.h"
#include "ProgramTeardown.h"
#include "QueuedEvents.h"
#include "ThreadCount.h"
#include "office/SharedRandomSource.h"
#include "office/ThreadSleeper.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// A whole day in real time: the real sleeps, the shared random source, the
// window and its controls, ended by a click on the button.
class WorkingDayTest : public ::testing::Test {
protected:
    struct Shown {
        int position;
        QString text;
        bool buttonHidden;
    };

    void SetUp() override
    {
        Developer::EOB = false;
    }

    void TearDown() override
    {
        destroyOnceEveryoneWentHome(program, threadsBefore, 60s);
        Developer::EOB = false;
    }

    void startOffice()
    {
        // The lines must exist and be connected before the first worker runs, or the record would
        // miss his first texts.
        ProgramStartUp::createWindowAndBoard(*program);
        for (int i = 0; i < Office::teamSize; ++i) {
            // textChanged comes only when the text differs, so writing the same text twice leaves
            // one entry.
            QObject::connect(line(i), &QLineEdit::textChanged, line(i), [this, i](const QString& text) {
                shown.push_back({i, text, program->board->button()->isHidden()});
            });
        }
        ProgramStartUp::staffAndStartWorkers(*program, [this] { threadsBefore = runningThreadCount(); });
    }

    QLineEdit* line(int position) const
    {
        return program->board->statusLines()[position];
    }

    bool everyLineHasShown(const QString& ending) const
    {
        // Searches the whole record instead of the current texts, because a developer who took his
        // cup has soon written something else over it.
        for (int i = 0; i < Office::teamSize; ++i) {
            if (std::ranges::none_of(
                    shown, [&](const Shown& entry) { return entry.position == i && entry.text.endsWith(ending); }))
                return false;
        }
        return true;
    }

    // The click reaches the program's loop as an event, which it handles as
    // the program would.
    void pressGoHome()
    {
        QPushButton* button = program->board->button();
        QTest::mouseClick(button, Qt::LeftButton);
        const std::vector<Event> queued = QueuedEvents::take(queue);
        // Also guards front(), which must not be called on an empty vector.
        ASSERT_EQ(queued.size(), 1u) << "the click should have queued one event";
        const Event pressed = queued.front();
        EXPECT_EQ(pressed.kind, EventKind::GadgetAction);
        EXPECT_EQ(pressed.source, button);
        program->eventLoop().handle(pressed);
        EXPECT_EQ(button->text(), "Office is closing!");
        EXPECT_FALSE(button->isEnabled());
    }

    // Waits for every developer to go home and every worker thread to end,
    // then follows each line through the day.
    void checkTheDayEnds(DayChecker& checker)
    {
        QPushButton* button = program->board->button();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return button->isHidden() && runningThreadCount() == threadsBefore
                       && std::ranges::all_of(program->board->statusLines(),
                                              [](QLineEdit* line) { return line->text().endsWith(" went home."); });
            },
            90'000))
            << "every developer should go home, the button should be hidden and every worker thread should end";
        // Delivers whatever is still posted to the widgets before the lines and the record are
        // read.
        QCoreApplication::sendPostedEvents();

        for (int i = 0; i < Office::teamSize; ++i) {
            const Developer& developer = *program->office.DevTeam[i];
            EXPECT_EQ(line(i)->text(), QString::fromStdU16String(developer.Name) + " went home.");
        }
        EXPECT_EQ(button->text(), "Office is closing!");
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->isHidden());
        // With the worker threads gone, the count can be read without the machine's lock.
        EXPECT_EQ(program->office.Luigi->hasCups, 10);

        for (const Shown& entry : shown) {
            const std::string wrong = checker.take(entry.position, entry.text.toStdU16String());
            ASSERT_EQ(wrong, "");
        }
        EXPECT_EQ(checker.finish(), "");
        const auto firstLast = std::ranges::find_if(shown, [](const Shown& entry) {
            return entry.text.endsWith(" is last, he turns off the coffee machine.");
        });
        // Without such an entry, std::next below would step past the end.
        ASSERT_NE(firstLast, shown.end());
        // The range includes the found entry itself: were it entry 57, the button must be visible
        // in entries 0 to 57. Only the first such text counts, as the cupboard can fill again
        // later.
        EXPECT_TRUE(std::all_of(shown.begin(), std::next(firstLast), [](const Shown& entry) {
            return !entry.buttonHidden;
        })) << "the button is hidden only after the last cup is back";
    }

    // The program is built on these three, so they are declared before it and outlive it.
    EventQueue queue;
    ThreadSleeper sleeper;
    SharedRandomSource random;
    std::unique_ptr<Program> program = std::make_unique<Program>(queue, sleeper, random, [](int) {});
    std::vector<Shown> shown;
    // Gives the teardown a number to wait for even if the start stops early; startOffice replaces
    // it with a later count.
    int threadsBefore = runningThreadCount();
};

TEST_F(WorkingDayTest, AfterEveryoneHasHadHisCupEveryDeveloperGoesHome)
{
    startOffice();
    ASSERT_TRUE(QTest::qWaitFor([&] { return everyLineHasShown(" takes a cup."); }, 30'000))
        << "every developer should take his cup";
    pressGoHome();

    DayChecker checker(program->office.devName);
    checkTheDayEnds(checker);
    EXPECT_EQ(checker.lastCupTexts(), 1) << "with every cup out, the cupboard fills only once";
}

TEST_F(WorkingDayTest, AnEndBeforeEveryoneHasHisCupStillSendsEveryDeveloperHome)
{
    startOffice();
    // Cups are handed out one at a time, 400 ms each, so the tenth text comes at least 3.6 s after
    // the first. That leaves time for the click in between.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 5000)) << "the first developer should take his cup";
    pressGoHome();
    ASSERT_FALSE(everyLineHasShown(" takes a cup.")) << "the button should come before the last cup was taken";

    DayChecker checker(program->office.devName);
    checkTheDayEnds(checker);
    // The number depends on timing: if the only cup out comes back while others still wait for
    // theirs, the cupboard is full once then and again at the end.
    EXPECT_GE(checker.lastCupTexts(), 1);
}

} // namespace
