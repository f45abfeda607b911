#include "DayChecker.h"
#include "ForwardingStatusBoard.h"
#include "Program.h"
#include "ProgramStartUp.h"
#include "ProgramTeardown.h"
#include "QueuedEvents.h"
#include "ScaledSleeper.h"
#include "office/SharedRandomSource.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto fuzzTime = 12s;
constexpr int sleepDivisor = 10;
constexpr int mostPastes = 3;
constexpr qsizetype hugeText = 65536;
constexpr qsizetype keptTextLength = 4096;

struct ProcessEnded {
    int status;
};

// The seeds CTest runs, the same on every run, so that a red run can be
// replayed and a green tree stays green. Run by hand, the test takes
// PERKAROO_FUZZ_SEED=N to run seed N instead, or =random for a fresh one.
std::vector<std::uint64_t> seedsToRun()
{
    const std::string asked = qEnvironmentVariable("PERKAROO_FUZZ_SEED").trimmed().toStdString();
    if (asked.empty())
        return {1625820242, 87234101, 2718281828};
    if (asked == "random")
        return {std::random_device{}()};
    return {std::stoull(asked)};
}

QString megabyte()
{
    const QString piece = QStringLiteral("Megabyte \u00e9\u00df\u20ac\u65e5 ");
    QString text;
    text.reserve(1 << 20);
    while (text.size() + piece.size() <= (1 << 20))
        text += piece;
    return text.leftJustified(1 << 20, QLatin1Char('.'));
}

// One change of a status line's text as the widget went through it. Long
// texts keep only their hash: no text the office writes is that long.
struct Shown {
    QString text;
    qsizetype length;
    std::size_t hash;
    bool edited;

    bool is(const QString& other) const
    {
        return length == other.size() && hash == qHash(other) && (length > keptTextLength || text == other);
    }
};

// The program put together by its own start-up steps, except that the office
// writes through a recorder and sleeps a tenth of the real times, and that
// ending the process ends the program's loop instead. The window, which the
// program never destroys, goes last.
struct RunningProgram {
    RunningProgram()
        : program(
            queue, sleeper, random,
            [this](int status) {
                endStatuses.push_back(status);
                throw ProcessEnded{status};
            },
            [this](QtStatusBoard& board) -> StatusBoard& {
                recorder = std::make_unique<ForwardingStatusBoard>(board);
                return *recorder;
            })
    {}

    ~RunningProgram()
    {
        loop.reset();
        program.board.reset();
        delete program.AppWindow;
    }

    EventQueue queue;
    ScaledSleeper sleeper{sleepDivisor};
    SharedRandomSource random;
    std::unique_ptr<ForwardingStatusBoard> recorder;
    std::vector<int> endStatuses;
    Program program;
    std::optional<EventLoop> loop;
    std::array<std::vector<Shown>, Office::teamSize> shown;
    std::array<bool, Office::teamSize> editing{};
};

bool threadsHaveEnded(const std::set<pid_t>& threads)
{
    for (const pid_t thread : threads) {
        if (std::filesystem::exists("/proc/self/task/" + std::to_string(thread)))
            return false;
    }
    return true;
}

// Seeded random user input of every kind the window takes, mixed with the
// office's own changes, then the close box. The seed replays the user's side
// of a run; the workers' timing is the machine's.
class HostileInputTest : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override
    {
        Developer::EOB = false;
        std::cout << "PERKAROO_FUZZ_SEED=" << seed << std::endl;
        chance.seed(seed);
        startProgram();
    }

    void TearDown() override
    {
        blockingInputAnswerer.stop();
        // A run cut short must still see every worker home before the office
        // goes; workers that never end leave it in place for them.
        const bool ended = endTheDay(
            running->program, [this] { return everyoneWentHome() && workersEnded(); }, 60s);
        Developer::EOB = false;
        if (!ended)
            (void)running.release();
    }

    void startProgram()
    {
        ProgramStartUp::createWindowAndBoard(running->program);
        startSize = window()->size();
        for (int i = 0; i < Office::teamSize; ++i)
            recordWhatTheLineShows(i);
        ProgramStartUp::staffAndStartWorkers(running->program);
        running->loop.emplace(running->program.eventLoop());
        QObject::connect(&blockingInputAnswerer, &QTimer::timeout, [this] { answerBlockingInput(); });
        blockingInputAnswerer.start(25);
    }

    MainWindow* window() const
    {
        return running->program.AppWindow;
    }

    QtStatusBoard& board() const
    {
        return *running->program.board;
    }

    // textEdited comes just before the textChanged of the same user edit, so
    // the flag marks that one change as the user's.
    void recordWhatTheLineShows(int position)
    {
        QLineEdit* line = board().statusLines()[position];
        QObject::connect(line, &QLineEdit::textEdited, [this, position] { running->editing[position] = true; });
        QObject::connect(line, &QLineEdit::textChanged, [this, position](const QString& text) {
            running->shown[position].push_back({text.size() <= keptTextLength ? text : QString(), text.size(),
                                                qHash(text), running->editing[position]});
            running->editing[position] = false;
        });
    }

    // Handles what the input has queued, as the program's loop does, with the
    // office's changes applied meanwhile. False once the loop has ended the
    // process.
    bool handleQueuedEvents()
    {
        if (processEnded())
            return false;
        QCoreApplication::processEvents();
        try {
            for (auto events = QueuedEvents::take(running->queue); !events.empty();
                 events = QueuedEvents::take(running->queue))
                for (const Event& event : events)
                    running->loop->handle(event);
        } catch (const ProcessEnded&) {
            return false;
        }
        return true;
    }

    bool processEnded() const
    {
        return !running->endStatuses.empty();
    }

    int between(int first, int last)
    {
        return std::uniform_int_distribution<int>(first, last)(chance);
    }

    bool oneIn(int count)
    {
        return between(1, count) == 1;
    }

    QWindow* mainWindow() const
    {
        return window()->windowHandle();
    }

    // Keys go where the user's keyboard goes: to the window with the focus.
    QWindow* keyboardWindow() const
    {
        QWindow* focused = QGuiApplication::focusWindow();
        return focused ? focused : mainWindow();
    }

    QPoint centreOf(QWidget* widget) const
    {
        return widget->mapTo(window(), widget->rect().center());
    }

    QPoint menuTitle(QMenu* menu) const
    {
        QMenuBar* bar = window()->menuBar();
        return bar->mapTo(window(), bar->actionGeometry(menu->menuAction()).center());
    }

    QPoint anywhere()
    {
        const QSize size = window()->size();
        // Now and then just outside the window, where a click closes an open menu.
        const int margin = oneIn(10) ? 50 : 0;
        return {between(-margin, size.width() - 1 + margin), between(-margin, size.height() - 1 + margin)};
    }

    void click(QPoint position)
    {
        QTest::mouseClick(mainWindow(), oneIn(8) ? Qt::RightButton : Qt::LeftButton, {}, position);
    }

    bool onTheButton(QPoint position) const
    {
        QPushButton* button = board().button();
        return button->isVisible() && button->rect().contains(button->mapFrom(window(), position));
    }

    void clickAnywhere()
    {
        QPoint position = anywhere();
        while (!dayMayEnd() && onTheButton(position))
            position = anywhere();
        click(position);
    }

    QLineEdit* clickALine()
    {
        QLineEdit* line = board().statusLines()[between(0, Office::teamSize - 1)];
        const QRect area = line->rect();
        QTest::mouseClick(mainWindow(), Qt::LeftButton, {},
                          line->mapTo(window(), QPoint(between(0, area.width() - 1), area.height() / 2)));
        return line;
    }

    void typeKey()
    {
        static const QStringList characters = {"a", "Z",      "7",      " ",      "!",      "#",
                                               "(", "\u00e9", "\u00df", "\u20ac", "\u65e5", "\U0001F600"};
        static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {{Qt::Key_Backspace, {}},
                                                                                    {Qt::Key_Delete, {}},
                                                                                    {Qt::Key_Left, {}},
                                                                                    {Qt::Key_Right, Qt::ShiftModifier},
                                                                                    {Qt::Key_Home, {}},
                                                                                    {Qt::Key_End, Qt::ShiftModifier},
                                                                                    {Qt::Key_A, Qt::ControlModifier},
                                                                                    {Qt::Key_Z, Qt::ControlModifier},
                                                                                    {Qt::Key_X, Qt::ControlModifier},
                                                                                    {Qt::Key_C, Qt::ControlModifier},
                                                                                    {Qt::Key_V, Qt::ControlModifier},
                                                                                    {Qt::Key_Tab, {}},
                                                                                    {Qt::Key_Escape, {}}};
        if (oneIn(3)) {
            const auto& [key, modifiers] = keys[between(0, static_cast<int>(keys.size()) - 1)];
            QTest::keyClick(keyboardWindow(), key, modifiers);
            return;
        }
        const QString character = characters[between(0, static_cast<int>(characters.size()) - 1)];
        // A space presses the button when it has the focus.
        if (character == " " && !dayMayEnd() && QApplication::focusWidget() == board().button())
            return;
        const char16_t first = character.at(0).toUpper().unicode();
        const Qt::Key key = character.size() == 1 ? Qt::Key(first) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, keyboardWindow(), key, character, {});
    }

    // Every key into a line that holds a megabyte lays the whole text out
    // again, so such a line gets only a few.
    void typeIntoALine()
    {
        QLineEdit* line = clickALine();
        const int count = line->text().size() > hugeText ? between(0, 2) : between(1, 20);
        for (int i = 0; i < count && !fuzzTimeIsUp(); ++i)
            typeKey();
    }

    void pasteAMegabyte()
    {
        if (pastes == mostPastes)
            return typeIntoALine();
        ++pastes;
        clickALine();
        QApplication::clipboard()->setText(megabyte());
        QTest::keyClick(keyboardWindow(), Qt::Key_V, Qt::ControlModifier);
    }

    // The first press, then the presses a held key repeats, then the release,
    // each to the window that has the focus by then: a press may close the
    // menu that had it. Now and then the program's loop gets to them in
    // between.
    void holdReturn()
    {
        const int repeats = between(5, 60);
        for (int i = 0; i <= repeats; ++i) {
            QTest::simulateEvent(keyboardWindow(), true, Qt::Key_Return, {}, QStringLiteral("\r"), i > 0);
            if (oneIn(5) && !handleQueuedEvents())
                return;
        }
        QTest::simulateEvent(keyboardWindow(), false, Qt::Key_Return, {}, QStringLiteral("\r"), false);
    }

    void pressTheButtonQuickly()
    {
        const QPoint button = centreOf(board().button());
        QTest::mouseDClick(mainWindow(), Qt::LeftButton, {}, button);
        if (oneIn(2))
            QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, button);
    }

    QSize randomSize()
    {
        switch (between(0, 4)) {
        case 0:
            return {1, 1};
        case 1:
            return {4000, 4000};
        case 2:
            return {1, 4000};
        case 3:
            return {4000, 1};
        default:
            return {between(1, 4000), between(1, 4000)};
        }
    }

    // Through the widget, which keeps the window's minimum size, or through
    // its native window, as a window manager may do beyond it.
    void resizeTheWindow()
    {
        const int count = between(1, 4);
        for (int i = 0; i < count; ++i) {
            const QSize size = randomSize();
            if (oneIn(2))
                window()->resize(size);
            else
                mainWindow()->resize(size);
            QCoreApplication::processEvents();
        }
        if (oneIn(2))
            window()->resize(startSize);
    }

    void chooseAbout()
    {
        QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, menuTitle(running->program.helpMenu));
        QMenu* menu = running->program.helpMenu;
        if (!menu->isVisible())
            return;
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                          menu->actionGeometry(running->program.about).center());
    }

    void openAMenuAndLeaveIt()
    {
        QTest::mouseClick(mainWindow(), Qt::LeftButton, {},
                          menuTitle(oneIn(2) ? running->program.fileMenu : running->program.helpMenu));
        if (oneIn(2))
            QTest::keyClick(keyboardWindow(), Qt::Key_Escape);
        else
            QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, anywhere());
    }

    // Runs from any event loop, the nested ones included: the About box's,
    // and the one of a menu that blocks as it opens (the menu bar's extension
    // button, once the window is too narrow for its menus). A menu left open
    // for half a second is closed with Escape. The About box gets input to
    // the blocked main window first, then OK by mouse or by key.
    void answerBlockingInput()
    {
        QWidget* popup = QApplication::activePopupWidget();
        popupTicks = popup ? popupTicks + 1 : 0;
        if (popup && popupTicks > 20) {
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            modalTicks = 0;
            return;
        }
        ++modalTicks;
        if (modalTicks > 200) {
            ADD_FAILURE() << "the About box should have gone on OK, Return or Escape";
            box->reject();
            return;
        }
        if (modalTicks <= 2 || oneIn(3)) {
            if (oneIn(2))
                clickAnywhere();
            else
                typeKey();
            return;
        }
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        switch (between(0, 2)) {
        case 0:
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, centreOf(ok, box));
            break;
        case 1:
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            break;
        default:
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
            break;
        }
    }

    static QPoint centreOf(QWidget* widget, QWidget* window)
    {
        return widget->mapTo(window, widget->rect().center());
    }

    bool fuzzTimeIsUp() const
    {
        return std::chrono::steady_clock::now() >= fuzzEnd;
    }

    bool dayMayEnd() const
    {
        return std::chrono::steady_clock::now() >= dayMayEndFrom;
    }

    // Some inputs end the working day; they come only after a random moment,
    // so that most of the input meets the office at work. A random click can
    // still hit the button, or Exit in an open menu, at any time.
    void fuzz()
    {
        const auto start = std::chrono::steady_clock::now();
        fuzzEnd = start + fuzzTime;
        dayMayEndFrom = start + fuzzTime * between(40, 90) / 100;
        std::discrete_distribution<int> pick({30, 25, 4, 3, 3, 8, 4, 10});
        while (!fuzzTimeIsUp() && !processEnded()) {
            const int action = pick(chance);
            ++actionCounts[action];
            switch (action) {
            case 0:
                clickAnywhere();
                break;
            case 1:
                typeIntoALine();
                break;
            case 2:
                pasteAMegabyte();
                break;
            case 3:
                if (dayMayEnd())
                    holdReturn();
                break;
            case 4:
                if (dayMayEnd())
                    pressTheButtonQuickly();
                break;
            case 5:
                resizeTheWindow();
                break;
            case 6:
                chooseAbout();
                break;
            default:
                openAMenuAndLeaveIt();
                break;
            }
            handleQueuedEvents();
        }
        endedBy = processEnded() ? "Exit in a menu" : "the close box";
        if (!processEnded())
            closeTheWindow();
    }

    // What the run did, for a failure to be read beside its seed.
    void printSummary() const
    {
        static constexpr std::array names = {"clicks",        "typing",  "pastes", "held Returns",
                                             "quick presses", "resizes", "About",  "menus"};
        std::cout << "ended by " << endedBy << " after";
        for (std::size_t i = 0; i < names.size(); ++i)
            std::cout << ' ' << actionCounts[i] << ' ' << names[i];
        std::cout << std::endl;
    }

    // Leaves any open menu, then uses the close box and lets the program's
    // loop run until it ends the process.
    void closeTheWindow()
    {
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
            QTest::keyClick(keyboardWindow(), Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "Escape should close every menu";
        window()->close();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the close box should have ended the loop within 20 s";
            running->queue.post({EventKind::WindowClose, window(), 0});
        });
        watchdog.start(20'000);
        try {
            running->loop->run();
        } catch (const ProcessEnded&) {
        }
    }

    bool everyoneWentHome() const
    {
        for (int i = 0; i < Office::teamSize; ++i) {
            const std::vector<std::u16string> requests = running->recorder->lineRequests(i);
            if (requests.empty() || !requests.back().ends_with(u" went home."))
                return false;
        }
        return true;
    }

    bool workersEnded() const
    {
        return threadsHaveEnded(running->recorder->writerThreads());
    }

    // Each line must have gone through every text the office asked for, in
    // the order asked, and through no other text of the program's: a change
    // that textEdited did not announce has to be the next one asked for. The
    // board applies no text the line already shows, so a requested text equal
    // to the line's current one counts as shown. The line ends on the last
    // text asked for, or on what the user typed after it was shown.
    void checkTheLineWentThroughItsTexts(int position)
    {
        const std::vector<std::u16string> requests = running->recorder->lineRequests(position);
        QString current;
        std::size_t next = 0;
        const auto skipTextsAlreadyShown = [&] {
            while (next < requests.size() && QString::fromStdU16String(requests[next]) == current)
                ++next;
        };
        for (const Shown& change : running->shown[position]) {
            skipTextsAlreadyShown();
            if (!change.edited) {
                ASSERT_LT(next, requests.size()) << "line " << position << " shows a program text nobody asked for";
                ASSERT_TRUE(change.is(QString::fromStdU16String(requests[next])))
                    << "line " << position << " should show \""
                    << std::string(requests[next].begin(), requests[next].end()) << "\" next, but the program set \""
                    << change.text.toStdString() << "\"";
                ++next;
            }
            current = change.length > keptTextLength ? QString() : change.text;
        }
        skipTextsAlreadyShown();
        ASSERT_EQ(next, requests.size()) << "line " << position << " never showed \""
                                         << std::string(requests[next].begin(), requests[next].end()) << "\"";
        const QString text = board().statusLines()[position]->text();
        ASSERT_FALSE(running->shown[position].empty());
        EXPECT_TRUE(running->shown[position].back().is(text))
            << "line " << position << " should show the last text it went through";
    }

    const std::uint64_t seed = GetParam();
    std::mt19937_64 chance;
    std::unique_ptr<RunningProgram> running = std::make_unique<RunningProgram>();
    QTimer blockingInputAnswerer;
    int modalTicks = 0;
    int popupTicks = 0;
    std::array<int, 8> actionCounts{};
    const char* endedBy = "";
    int pastes = 0;
    QSize startSize;
    std::chrono::steady_clock::time_point fuzzEnd;
    std::chrono::steady_clock::time_point dayMayEndFrom;
};

TEST_P(HostileInputTest, NoInputLosesOrReordersAStatusChangeAndTheCloseBoxEndsWithZero)
{
    SCOPED_TRACE("PERKAROO_FUZZ_SEED=" + std::to_string(seed));
    fuzz();
    printSummary();
    ASSERT_EQ(running->endStatuses, std::vector<int>{0}) << "the process should end once, with status 0";

    ASSERT_TRUE(QTest::qWaitFor([this] { return everyoneWentHome() && workersEnded(); }, 30'000))
        << "every developer should go home and every worker thread should end after the close";
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    for (int i = 0; i < Office::teamSize; ++i)
        checkTheLineWentThroughItsTexts(i);

    DayChecker checker(running->program.office.devName);
    for (const auto& [position, text] : running->recorder->requests())
        ASSERT_EQ(checker.take(position, text), "");
    EXPECT_EQ(checker.finish(), "");

    QPushButton* button = board().button();
    EXPECT_EQ(button->text(), "Office is closing!");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->isHidden()) << "the last cup back hides the button";
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileInputTest, ::testing::ValuesIn(seedsToRun()),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
