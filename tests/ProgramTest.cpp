#include "Program.h"
#include "ControlledSleeper.h"
#include "EventLog.h"
#include "ProgramStartUp.h"
#include "ProgramTeardown.h"
#include "ScriptedRandom.h"
#include "ThreadCount.h"
#include "ui/Application.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace std::chrono_literals;

namespace {

// The first sleep of each developer, spent at the machine with its lock held.
constexpr auto cupSleep = 400ms;
// The sleep that ends a step; the first test uses it to recognise developers who are through with
// theirs.
constexpr auto stepSleep = 600ms;

const std::array<QString, Office::teamSize> names = {"Vendel", "Quobin",   "Trazzler", "Mirrowen", "Felgar",
                                                     "Oskrit", "Palveyor", "Zunder",   "Drumbel",  "Kestl"};

// The threads that began a sleep of this length, in the order they did.
std::vector<std::thread::id> sleepers(const EventLog::Record& record, std::chrono::milliseconds duration)
{
    std::vector<std::thread::id> threads;
    for (const OfficeEvent& event : record.events) {
        if (event.kind == OfficeEvent::Kind::SleepBegan && event.duration == duration)
            threads.push_back(event.thread);
    }
    return threads;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Developer::EOB = false;
    }

    // Every developer is sent home before his sleeps stop waiting, so none
    // runs on through sleeps that pass at once; only once all have gone is
    // what they use destroyed.
    void TearDown() override
    {
        Developer::EOB = true;
        sleeper.releaseAll();
        destroyOnceEveryoneWentHome(program, threadsBefore, 10s);
        Developer::EOB = false;
    }

    // The first developer at the machine is held there with his cup, and the
    // others wait for the machine.
    void startOffice()
    {
        firstCup = sleeper.holdOnAnyLine(cupSleep);
        ProgramStartUp::createWindowAndBoard(*program);
        ProgramStartUp::staffAndStartWorkers(*program, [this] { threadsBefore = runningThreadCount(); });
    }

    QLineEdit* line(int position) const
    {
        return program->board->statusLines()[position];
    }

    EventQueue queue;
    // Only the sleeps reach the log: the office writes to the window's board.
    EventLog log;
    ControlledSleeper sleeper{log};
    ScriptedRandom random{{1}};
    std::shared_ptr<Checkpoint> firstCup;
    std::vector<int> exitStatuses;
    // The exit callback only notes the status. The process goes on, and the test can check the
    // value and still tear the program down.
    std::unique_ptr<Program> program =
        std::make_unique<Program>(queue, sleeper, random, [this](int status) { exitStatuses.push_back(status); });
    int threadsBefore = runningThreadCount();
};

TEST_F(ProgramTest, StartUpCreatesEachObjectOnceAndGivesDeveloperIHisOwnThreadAndLine)
{
    // Each developer waits at the machine for his cup, and at the end of his
    // first step; his other sleeps pass at once. Until he is let go, a
    // developer holds the machine with his cup, or ends no second step, so
    // the n-th sleep of each kind is the n-th developer's.
    std::vector<std::shared_ptr<Checkpoint>> cups, firstSteps;
    for (int arrival = 1; arrival <= Office::teamSize; ++arrival) {
        cups.push_back(sleeper.holdOnAnyLine(cupSleep, arrival));
        firstSteps.push_back(sleeper.holdOnAnyLine(stepSleep, arrival));
    }

    program->setApplicationTitle();
    EXPECT_EQ(Application::title(), "Perkaroo");
    program->createMainWindow();
    ASSERT_NE(program->AppWindow, nullptr);
    EXPECT_EQ(program->AppWindow->windowTitle(), "Perkaroo");
    EXPECT_TRUE(program->AppWindow->isVisible());
    const auto topLevels = QApplication::topLevelWidgets();
    EXPECT_EQ(std::ranges::count_if(topLevels, [](QWidget* widget) { return qobject_cast<MainWindow*>(widget); }), 1);

    // What the menus read and carry is the window test's to check, on the
    // menus this step makes.
    program->createMenus();
    const QList<QAction*> menus = program->AppWindow->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0], program->fileMenu->menuAction());
    EXPECT_EQ(menus[1], program->helpMenu->menuAction());

    program->createStatusLines();
    program->createButton();
    EXPECT_EQ(program->AppWindow->findChildren<QLineEdit*>().size(), Office::teamSize);
    const auto buttons = program->AppWindow->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0], program->board->button());
    EXPECT_EQ(buttons[0]->text(), "Go home, guys!");

    // What the staffed office holds is the staffing test's to check; here the
    // program's own steps staff it, and the day below shows with what.
    program->createMachine();
    const CoffeeMachine* Luigi = program->office.Luigi.get();
    ASSERT_NE(Luigi, nullptr);
    program->createDevelopers();
    for (const auto& developer : program->office.DevTeam)
        ASSERT_NE(developer, nullptr);

    threadsBefore = runningThreadCount();
    program->startWorkerThreads();
    std::set<std::thread::id> threads;
    for (const std::thread& handle : program->handles) {
        EXPECT_TRUE(handle.joinable());
        threads.insert(handle.get_id());
    }
    EXPECT_EQ(threads.size(), 10U);
    EXPECT_EQ(runningThreadCount(), threadsBefore + Office::teamSize);

    // One developer at a time holds the machine in his first sleep, so the
    // one line not yet accounted for that has a text is his.
    std::map<std::thread::id, int> lineOf;
    for (const auto& cup : cups) {
        ASSERT_TRUE(cup->waitUntilReached()) << "a further developer should be at the machine for his cup";
        const EventLog::Record record = log.snapshot();
        const std::vector<std::thread::id> cupTakers = sleepers(record, cupSleep);
        ASSERT_EQ(cupTakers.size(), lineOf.size() + 1) << "one developer at a time at the machine";
        const std::thread::id newcomer = cupTakers.back();
        ASSERT_FALSE(lineOf.contains(newcomer)) << "a developer took a second cup";
        const std::ptrdiff_t firstSleep = record.indexOf([&](const OfficeEvent& event) {
            return event.kind == OfficeEvent::Kind::SleepBegan && event.thread == newcomer;
        });
        EXPECT_EQ(record.events[static_cast<std::size_t>(firstSleep)].duration, cupSleep)
            << "his first sleep is at the machine, for his cup";

        std::vector<int> written;
        const auto newLinesWritten = [&] {
            written.clear();
            for (int i = 0; i < Office::teamSize; ++i) {
                const bool accountedFor =
                    std::ranges::any_of(lineOf, [i](const auto& entry) { return entry.second == i; });
                if (!accountedFor && !line(i)->text().isEmpty())
                    written.push_back(i);
            }
            return !written.empty();
        };
        ASSERT_TRUE(QTest::qWaitFor(newLinesWritten, 5000)) << "the developer at the machine should show his cup";
        ASSERT_EQ(written.size(), 1U) << "only the developer at the machine has written";
        const int position = written[0];
        EXPECT_EQ(line(position)->text(), names[position] + " takes a cup.");
        EXPECT_EQ(program->handles[position].get_id(), newcomer) << "line " << position << " from another thread";
        if (lineOf.empty()) {
            EXPECT_EQ(Luigi->hasCups, 9) << "the first developer takes the first of ten cups";
            EXPECT_EQ(Luigi->hasCoffee, 0);
        }
        lineOf[newcomer] = position;
        cup->release();
    }

    for (const auto& firstStep : firstSteps)
        ASSERT_TRUE(firstStep->waitUntilReached()) << "every developer should end his first step";
    const std::vector<std::thread::id> stepped = sleepers(log.snapshot(), stepSleep);
    EXPECT_EQ(std::set<std::thread::id>(stepped.begin(), stepped.end()), threads)
        << "each developer ends one step and waits there";
    const auto everyoneHasCoffee = [&] {
        for (int i = 0; i < Office::teamSize; ++i) {
            if (line(i)->text() != names[i] + " takes coffee.")
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(everyoneHasCoffee, 5000)) << "every line should show its developer's coffee";
    EXPECT_EQ(Luigi->hasCups, 0);
    EXPECT_EQ(Luigi->hasCoffee, 1200) << "ten cups from one machine: a pot, then eight cups short of another";
}

TEST_F(ProgramTest, TheLoopEndsTheDayOnTheProgramsOwnButtonAndEndsTheProcessOnClose)
{
    startOffice();
    ASSERT_TRUE(firstCup->waitUntilReached()) << "one developer should be at the machine";
    EventLoop loop = program->eventLoop();

    loop.handle({EventKind::GadgetAction, program->board->statusLines()[0]});
    EXPECT_FALSE(Developer::EOB);
    EXPECT_TRUE(program->board->button()->isEnabled());

    loop.handle({EventKind::GadgetAction, program->board->button()});
    EXPECT_TRUE(Developer::EOB);
    EXPECT_EQ(program->board->button()->text(), "Office is closing!");
    EXPECT_FALSE(program->board->button()->isEnabled());
    EXPECT_TRUE(std::ranges::none_of(program->handles, &std::thread::joinable));
    EXPECT_TRUE(exitStatuses.empty());

    loop.handle({EventKind::WindowClose, program->AppWindow});
    EXPECT_EQ(exitStatuses, std::vector<int>{0});
}

TEST_F(ProgramTest, AboutShowsItsMessageUnderTheApplicationTitle)
{
    startOffice();
    QString title, message;
    QStringList buttonTexts;
    // Starts as true so that the check below fails if no box ever appears.
    bool critical = true;
    // Answers the box as soon as it is up; the box's own loop runs the timer.
    QTimer answer;
    // The handler does not return until the box is answered, so the timer has to be running before
    // the event is sent. It fires every 10 ms and does nothing until a message box is active.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        message = box->text();
        critical = box->icon() == QMessageBox::Critical;
        for (QAbstractButton* button : box->buttons())
            buttonTexts.push_back(button->text());
        // Clicked last, since this closes the box that the values above are read from.
        box->buttons().front()->click();
    });
    answer.start(10);

    program->eventLoop().handle({EventKind::MenuAction, program->about, 3});

    EXPECT_EQ(title, "Perkaroo");
    EXPECT_EQ(message, "Perkaroo only works with coffee!");
    EXPECT_FALSE(critical);
    EXPECT_EQ(buttonTexts, QStringList{"OK"});
    EXPECT_TRUE(exitStatuses.empty());
    EXPECT_FALSE(Developer::EOB);
}

} // namespace
