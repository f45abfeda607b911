/*
 * Checks the status lines and the button through the board's operations, simulated user input and
 * changes made on worker threads. For each case init builds and activates a fresh ProgramWindow,
 * drains its events, clears the recorded texts and opens the gate that can hold workers back. User
 * input must show up as event strings in the queue, while the board's own operations must post
 * nothing. The threaded cases record each text a line shows and then check its order, once while
 * the GUI thread runs its ordinary loop and once while it sits in a modal box.
 */
#include "ModalBoxAnswerer.h"
#include "ProgramWindow.h"
#include "QueuedEvents.h"
#include "UiTestMain.h"

#include "ui/ClientArea.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using BoardOperation = std::function<void(QtStatusBoard&)>;
// Lets an operation be a column of test data, so one test function can run each of them.
Q_DECLARE_METATYPE(BoardOperation)

// The ten status lines and the end-of-day button: how start-up leaves them,
// the four operations, the user's input and changes handed over by workers.
class TestStatusBoard : public QObject {
    Q_OBJECT

public:
    explicit TestStatusBoard(EventQueue& queue)
        : queue(queue)
    {}

private slots:
    void init();
    void cleanup();

    void linesAreEmptyEditableRowsWhenCreated();
    void buttonIsTheEnabledDefaultButtonWhenCreated();
    void operationChangesOnlyItsTargetAndPostsNothing_data();
    void operationChangesOnlyItsTargetAndPostsNothing();
    void wideTextIsKeptWholeAndShowsItsBeginning_data();
    void wideTextIsKeptWholeAndShowsItsBeginning();
    void labelChangesOnADisabledOrHiddenButton_data();
    void labelChangesOnADisabledOrHiddenButton();
    void typingPostsOneGadgetActionPerEdit_data();
    void typingPostsOneGadgetActionPerEdit();
    void leavingALinePostsGadgetLostFocus_data();
    void leavingALinePostsGadgetLostFocus();
    void nextStatusTextReplacesTypedText_data();
    void nextStatusTextReplacesTypedText();
    void returnPressesTheDefaultButton_data();
    void returnPressesTheDefaultButton();
    void clickPressesTheButton();
    void disabledOrHiddenButtonCannotBePressed_data();
    void disabledOrHiddenButtonCannotBePressed();
    void puttingTheButtonAwayHandsNoFocusToALine_data();
    void puttingTheButtonAwayHandsNoFocusToALine();

    void workerChangeIsAppliedDuringTheWait();
    void guiThreadChangeFollowsPendingWorkerChanges();
    void workersChangeTheirLinesInOrder();
    void workersChangesSurviveTheAboutBox();

private:
    QStringList boardState() const;
    void recordTextChanges();
    // Ten workers, worker i setting texts 0 .. count-1 on line i once the
    // gate is open; the one given also hides the button halfway through.
    std::vector<std::thread> startWorkers(int count, int hidingWorker = -1);
    // The workers wait here, for ten seconds at most, so that a gate never
    // opened fails the test instead of hanging it.
    void waitForGate();
    void openGate();
    bool everyLineShowsItsLastText(int count) const;
    void verifyEveryLineWentThroughItsTextsInOrder(int count);
    void clickAt(QWidget* control);

    // Outlives the single cases, so events that one case leaves behind would be seen by the next.
    EventQueue& queue;
    std::unique_ptr<ProgramWindow> program;
    // One list for each line, filled on the GUI thread once recordTextChanges has connected the
    // lines.
    std::array<QStringList, QtStatusBoard::lineCount> textsShown;
    // Atomic because the workers count it up while the GUI thread reads it.
    std::atomic<int> workersDone{0};
    std::mutex gateMutex;
    std::condition_variable gateOpened;
    bool gateOpen = true; // guarded by gateMutex
};

namespace {

constexpr int textsPerWorker = 2000;

std::u16string workerText(int line, int number)
{
    return (QStringLiteral("Developer %1, step %2").arg(line).arg(number)).toStdU16String();
}

QString workerQText(int line, int number)
{
    return QString::fromStdU16String(workerText(line, number));
}

} // namespace

void TestStatusBoard::init()
{
    program = std::make_unique<ProgramWindow>(queue);
    QVERIFY(program->activate());
    // Building and activating the window may post events, which would spoil a case's comparison.
    program->takeEvents();
    for (QStringList& texts : textsShown)
        texts.clear();
    workersDone = 0;
    // Open by default, so workers start at once unless a case closes the gate before it creates
    // them.
    openGate();
}

void TestStatusBoard::cleanup()
{
    program.reset();
}

// A snapshot of 13 rows: 0 to 9 are the lines, 10 the button's label, 11 whether it is enabled and
// 12 whether it is shown. The test data refers to these row numbers, so the order matters.
QStringList TestStatusBoard::boardState() const
{
    QStringList state;
    for (int i = 0; i < QtStatusBoard::lineCount; ++i)
        state << QStringLiteral("line %1: %2").arg(i).arg(program->line(i)->text());
    QPushButton* button = program->goHome();
    state << QStringLiteral("button: %1").arg(button->text())
          << QStringLiteral("enabled: %1").arg(button->isEnabled() ? "yes" : "no")
          << QStringLiteral("shown: %1").arg(button->isVisible() ? "yes" : "no");
    return state;
}

// textChanged comes only when the text really differs, so setting an equal text again adds no
// entry. The connections end with the line edits when cleanup destroys the window.
void TestStatusBoard::recordTextChanges()
{
    for (int i = 0; i < QtStatusBoard::lineCount; ++i)
        connect(program->line(i), &QLineEdit::textChanged, this,
                [this, i](const QString& text) { textsShown[i] << text; });
}

// The caller has to join the returned threads while the program still exists, because they use its
// board and this fixture. They capture their numbers by value, as the loop variable and parameters
// are gone while they still run.
std::vector<std::thread> TestStatusBoard::startWorkers(int count, int hidingWorker)
{
    std::vector<std::thread> workers;
    QtStatusBoard& board = *program->board;
    for (int i = 0; i < QtStatusBoard::lineCount; ++i)
        workers.emplace_back([this, &board, i, count, hidingWorker] {
            waitForGate();
            for (int number = 0; number < count; ++number) {
                board.setStatusText(i, workerText(i, number));
                // With a count of 2000 the button is hidden after text 1000, so the hiding falls
                // between other changes of the same worker.
                if (i == hidingWorker && number == count / 2)
                    board.hideButton();
            }
            // Follows the worker's last change, so the count tells that all changes were requested
            // but not that they are on the screen.
            ++workersDone;
        });
    return workers;
}

void TestStatusBoard::waitForGate()
{
    std::unique_lock lock(gateMutex);
    // The condition covers a gate that is open already as well as a wake-up without cause. The
    // result is not looked at: after the ten seconds a worker simply goes on.
    gateOpened.wait_for(lock, std::chrono::seconds(10), [this] { return gateOpen; });
}

void TestStatusBoard::openGate()
{
    {
        // Changing the flag under the mutex keeps a worker from testing it and falling asleep just
        // as the notification passes.
        std::scoped_lock lock(gateMutex);
        gateOpen = true;
    }
    // All ten workers may be waiting, and waking one would leave the rest until their timeout.
    gateOpened.notify_all();
}

// The texts are numbered from 0, so with a count of 2000 the last one is step 1999.
bool TestStatusBoard::everyLineShowsItsLastText(int count) const
{
    for (int i = 0; i < QtStatusBoard::lineCount; ++i)
        if (program->line(i)->text() != workerQText(i, count - 1))
            return false;
    return true;
}

// Call it after recordTextChanges and the workers' start. A failed check returns from this helper
// only; the failure is recorded, but the calling test goes on.
void TestStatusBoard::verifyEveryLineWentThroughItsTextsInOrder(int count)
{
    for (int i = 0; i < QtStatusBoard::lineCount; ++i) {
        // Changes may still be waiting after the workers have ended, so the event loop runs until
        // the last text is shown.
        QTRY_COMPARE_WITH_TIMEOUT(program->line(i)->text(), workerQText(i, count - 1), 10000);
        QVERIFY2(!textsShown[i].isEmpty(), "every line shows its worker's texts");
        const QString prefix = QStringLiteral("Developer %1, step ").arg(i);
        int previous = -1;
        for (const QString& text : std::as_const(textsShown[i])) {
            QVERIFY2(text.startsWith(prefix), qPrintable(QStringLiteral("line %1 showed '%2'").arg(i).arg(text)));
            const int number = text.mid(prefix.size()).toInt();
            // Numbers must rise but need not be consecutive: 0, 5, 1999 passes, while 5, 3 or a
            // repeated 5 fails. Starting from -1 lets number 0 pass as the first.
            QVERIFY2(number > previous,
                     qPrintable(QStringLiteral("line %1 showed step %2 after %3").arg(i).arg(number).arg(previous)));
            previous = number;
        }
        QCOMPARE(previous, count - 1);
    }
}

void TestStatusBoard::clickAt(QWidget* control)
{
    // Through the window, as the user clicks: what lies at the place gets it.
    const QPoint place = control->mapTo(program->window, control->rect().center());
    // The native window delivers the click to the widget lying at that place. A click sent
    // straight to a control would reach it even if something covered it.
    QTest::mouseClick(program->window->windowHandle(), Qt::LeftButton, {}, place);
}

void TestStatusBoard::linesAreEmptyEditableRowsWhenCreated()
{
    for (int i = 0; i < QtStatusBoard::lineCount; ++i) {
        QLineEdit* line = program->line(i);
        QVERIFY(line);
        QCOMPARE(line->parentWidget(), program->window->clientArea());
        QCOMPARE(line->geometry(), QRect(4, 4 + 30 * i, 632, 24));
        QCOMPARE(line->text(), QString());
        QVERIFY(line->isVisible());
        QVERIFY(line->isEnabled());
        QVERIFY(!line->isReadOnly());
        QCOMPARE(line->echoMode(), QLineEdit::Normal);
        QCOMPARE(line->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    }
}

void TestStatusBoard::buttonIsTheEnabledDefaultButtonWhenCreated()
{
    QPushButton* button = program->goHome();
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), program->window->clientArea());
    QCOMPARE(button->text(), QStringLiteral("Go home, guys!"));
    QCOMPARE(button->geometry(), QRect(240, 400, 140, 24));
    QVERIFY(button->isEnabled());
    QVERIFY(button->isVisible());
    QVERIFY(button->isDefault());
    QCOMPARE(button->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
}

void TestStatusBoard::operationChangesOnlyItsTargetAndPostsNothing_data()
{
    QTest::addColumn<BoardOperation>("operation");
    QTest::addColumn<int>("changedRow");
    QTest::addColumn<QString>("changedTo");

    // The row of the label in boardState. One further is the enabled state and two further the
    // visibility.
    const int button = QtStatusBoard::lineCount;
    QTest::newRow("status text of line 0")
        << BoardOperation([](QtStatusBoard& board) { board.setStatusText(0, u"Luigi takes a cup"); }) << 0
        << QStringLiteral("line 0: Luigi takes a cup");
    // Two letters from Latin-1 and the euro sign beyond it, so a conversion through an 8-bit
    // encoding would be noticed.
    QTest::newRow("status text of line 9")
        << BoardOperation([](QtStatusBoard& board) { board.setStatusText(9, u"\u00dcml\u00e4ut, 16-bit \u20ac"); }) << 9
        << QStringLiteral("line 9: \u00dcml\u00e4ut, 16-bit \u20ac");
    QTest::newRow("button text") << BoardOperation([](QtStatusBoard& board) {
        board.setButtonText(u"Office is closing!");
    }) << button << QStringLiteral("button: Office is closing!");
    QTest::newRow("disable") << BoardOperation([](QtStatusBoard& board) { board.disableButton(); }) << button + 1
                             << QStringLiteral("enabled: no");
    QTest::newRow("hide") << BoardOperation([](QtStatusBoard& board) { board.hideButton(); }) << button + 2
                          << QStringLiteral("shown: no");
}

void TestStatusBoard::operationChangesOnlyItsTargetAndPostsNothing()
{
    QFETCH(BoardOperation, operation);
    QFETCH(int, changedRow);
    QFETCH(QString, changedTo);
    // textEdited reports only the user's edits and textChanged each change of the text. An
    // operation may cause the second but not the first.
    std::vector<std::unique_ptr<QSignalSpy>> edits;
    std::vector<std::unique_ptr<QSignalSpy>> changes;
    for (QLineEdit* line : program->board->statusLines()) {
        edits.push_back(std::make_unique<QSignalSpy>(line, &QLineEdit::textEdited));
        changes.push_back(std::make_unique<QSignalSpy>(line, &QLineEdit::textChanged));
    }
    // The expected state is the current one with a single row replaced, so a side effect on
    // another line or on the button fails the comparison.
    QStringList expected = boardState();
    expected[changedRow] = changedTo;

    operation(*program->board);
    QCOMPARE(boardState(), expected);
    int changesAfterFirst = 0;
    for (const auto& spy : changes)
        changesAfterFirst += spy->count();

    // Doing it again finds the control in that state already.
    operation(*program->board);
    QCOMPARE(boardState(), expected);
    int changesAfterSecond = 0;
    for (const auto& spy : changes)
        changesAfterSecond += spy->count();
    // Setting the text already shown must not raise another change, which would mean needless work
    // and repainting.
    QCOMPARE(changesAfterSecond, changesAfterFirst);

    // Gives anything the operations left in Qt's own queue the chance to turn into an event before
    // the check.
    QCoreApplication::processEvents();
    QCOMPARE(program->takeEvents(), QStringList());
    for (const auto& spy : edits)
        QCOMPARE(spy->count(), 0);
}

void TestStatusBoard::wideTextIsKeptWholeAndShowsItsBeginning_data()
{
    QTest::addColumn<QString>("text");

    // 36 characters eight times make 288, more than the 200 measured in the test.
    QTest::newRow("twice the line's width") << QStringLiteral("Luigi waits for the coffee machine. ").repeated(8);
    // 16 characters times 65536 make 1048576, far above the 32767 that a QLineEdit accepts by
    // default. The row passes only if that limit has been raised.
    QTest::newRow("one megabyte") << QStringLiteral("0123456789abcdef").repeated(1 << 16);
}

void TestStatusBoard::wideTextIsKeptWholeAndShowsItsBeginning()
{
    QFETCH(QString, text);
    QLineEdit* line = program->line(5);
    // Makes sure that the text really is too wide for the line in the font in use. The first 200
    // characters suffice, which spares measuring a megabyte.
    QVERIFY(line->fontMetrics().horizontalAdvance(text.left(200)) > line->width());

    program->board->setStatusText(5, text.toStdU16String());
    QCOMPARE(line->text().size(), text.size());
    QCOMPARE(line->text(), text);
    // QLineEdit::setText leaves the cursor at the end and scrolls there, so the board has to move
    // it back to 0 for the beginning to show.
    QCOMPARE(line->cursorPosition(), 0);

    // Also when the line has the focus and shows a shorter text first.
    line->setFocus();
    program->board->setStatusText(5, u"short");
    program->board->setStatusText(5, text.toStdU16String());
    QCOMPARE(line->text(), text);
    QCOMPARE(line->cursorPosition(), 0);
}

void TestStatusBoard::labelChangesOnADisabledOrHiddenButton_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("hidden");

    QTest::newRow("disabled") << true << false;
    QTest::newRow("hidden") << false << true;
    QTest::newRow("disabled and hidden") << true << true;
}

void TestStatusBoard::labelChangesOnADisabledOrHiddenButton()
{
    QFETCH(bool, disabled);
    QFETCH(bool, hidden);
    QtStatusBoard& board = *program->board;
    if (disabled)
        board.disableButton();
    if (hidden)
        board.hideButton();

    // The new label must neither enable the button again nor bring it back, which the checks below
    // compare with the flags.
    board.setButtonText(u"Office is closing!");
    QPushButton* button = program->goHome();
    QCOMPARE(button->text(), QStringLiteral("Office is closing!"));
    QCOMPARE(button->isEnabled(), !disabled);
    QCOMPARE(button->isVisible(), !hidden);
    QCOMPARE(program->takeEvents(), QStringList());
}

void TestStatusBoard::typingPostsOneGadgetActionPerEdit_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("edits");

    // Each letter is an edit of its own and posts its own event.
    QTest::newRow("three letters") << QString() << QKeySequence() << QStringLiteral("abc") << 3;
    // The whole text is selected first, so a single Backspace removes all five letters in one
    // edit.
    QTest::newRow("a backspace") << QStringLiteral("Luigi") << QKeySequence(Qt::Key_Backspace) << QString() << 1;
    QTest::newRow("cut all") << QStringLiteral("Luigi") << QKeySequence(QKeySequence::Cut) << QString() << 1;
    // A selection changes no text, so no event may come.
    QTest::newRow("select all only") << QStringLiteral("Luigi") << QKeySequence(QKeySequence::SelectAll) << QString()
                                     << 0;
}

void TestStatusBoard::typingPostsOneGadgetActionPerEdit()
{
    QFETCH(QString, shown);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QFETCH(int, edits);
    QLineEdit* line = program->line(3);
    // Comes before any typing and must post nothing itself, since the events are not drained
    // before the comparison.
    program->board->setStatusText(3, shown.toStdU16String());
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    line->selectAll();

    // Rows that only type letters have an empty sequence and press no extra keys, and rows without
    // letters type an empty string.
    if (!keys.isEmpty())
        QTest::keySequence(line, keys);
    QTest::keyClicks(line, typed);
    QStringList expected;
    for (int edit = 0; edit < edits; ++edit)
        expected << QStringLiteral("GadgetAction devStatus[3] 0");
    QCOMPARE(program->takeEvents(), expected);
}

using FocusMove = std::function<void(ProgramWindow&)>;
Q_DECLARE_METATYPE(FocusMove)

void TestStatusBoard::leavingALinePostsGadgetLostFocus_data()
{
    QTest::addColumn<FocusMove>("leave");
    QTest::addColumn<QStringList>("thenPosted");

    // Sent to the window, which passes the key to the focused line, so Qt's own focus handling
    // moves on to the next line.
    QTest::newRow("Tab to the next line")
        << FocusMove([](ProgramWindow& program) { QTest::keyClick(program.window->windowHandle(), Qt::Key_Tab); })
        << QStringList();
    QTest::newRow("focus set on another line")
        << FocusMove([](ProgramWindow& program) { program.line(7)->setFocus(); }) << QStringList();
    QTest::newRow("click on another line")
        << FocusMove([this](ProgramWindow& program) { clickAt(program.line(0)); }) << QStringList();
    // The press moves the focus and the release completes the click, so the line's GadgetLostFocus
    // comes before the button's GadgetAction.
    QTest::newRow("click on the button") << FocusMove([this](ProgramWindow& program) { clickAt(program.goHome()); })
                                         << QStringList{QStringLiteral("GadgetAction goHome 0")};
}

void TestStatusBoard::leavingALinePostsGadgetLostFocus()
{
    QFETCH(FocusMove, leave);
    QFETCH(QStringList, thenPosted);
    QLineEdit* line = program->line(3);
    // The button has the focus at the start and loses it here. The expected list holds no entry
    // for that, so only the lines may report a lost focus.
    clickAt(line);
    QTRY_VERIFY(line->hasFocus());
    QTest::keyClicks(line, QStringLiteral("ok"));

    leave(*program);
    QTRY_VERIFY(!line->hasFocus());
    QCoreApplication::processEvents();
    // One action for each of the two letters typed, then the lost focus, then whatever the way of
    // leaving adds.
    const QStringList expected =
        QStringList{QStringLiteral("GadgetAction devStatus[3] 0"), QStringLiteral("GadgetAction devStatus[3] 0"),
                    QStringLiteral("GadgetLostFocus devStatus[3] 0")}
        + thenPosted;
    QCOMPARE(program->takeEvents(), expected);
}

void TestStatusBoard::nextStatusTextReplacesTypedText_data()
{
    QTest::addColumn<QString>("next");

    QTest::newRow("a new text") << QStringLiteral("Luigi goes home");
    // The board has set this very text before, but the line no longer shows it. A board that
    // compared with its own last text instead of the line's would wrongly skip the change.
    QTest::newRow("the text shown before the typing") << QStringLiteral("Luigi waits");
}

void TestStatusBoard::nextStatusTextReplacesTypedText()
{
    QFETCH(QString, next);
    QLineEdit* line = program->line(3);
    program->board->setStatusText(3, u"Luigi waits");
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral(" typed by the user"));
    // Asks for the typed part only, because the board leaves the cursor at the beginning and the
    // typed words need not follow the old text.
    QVERIFY(line->text().contains(QStringLiteral("typed by the user")));
    program->takeEvents();

    program->board->setStatusText(3, next.toStdU16String());
    QCOMPARE(line->text(), next);
    QCOMPARE(program->takeEvents(), QStringList());
}

void TestStatusBoard::returnPressesTheDefaultButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    // Three places of focus with two keys each give six rows. The keypad's Enter is a key of its
    // own and carries the keypad modifier.
    for (const char* focus : {"status line", "button", "nowhere"}) {
        QTest::addRow("Return, focus on %s", focus)
            << QString::fromLatin1(focus) << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::addRow("keypad Enter, focus on %s", focus)
            << QString::fromLatin1(focus) << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
}

void TestStatusBoard::returnPressesTheDefaultButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    if (focus == QLatin1String("status line"))
        program->line(3)->setFocus();
    else if (focus == QLatin1String("button"))
        program->goHome()->setFocus();
    else if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // Covers all three cases in one check: no widget may have the focus for "nowhere", and some
    // widget must have it otherwise.
    QTRY_COMPARE(QApplication::focusWidget() == nullptr, focus == QLatin1String("nowhere"));
    program->takeEvents();

    QTest::keyClick(program->window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    // One entry in each row: with the focus on the button, the key must not press it twice, once
    // as focused and once as default button.
    QCOMPARE(program->takeEvents(), QStringList{QStringLiteral("GadgetAction goHome 0")});
}

void TestStatusBoard::clickPressesTheButton()
{
    clickAt(program->goHome());
    QCoreApplication::processEvents();
    QCOMPARE(program->takeEvents(), QStringList{QStringLiteral("GadgetAction goHome 0")});
}

void TestStatusBoard::disabledOrHiddenButtonCannotBePressed_data()
{
    QTest::addColumn<BoardOperation>("putAway");
    QTest::addColumn<QString>("press");

    const BoardOperation disable = [](QtStatusBoard& board) { board.disableButton(); };
    const BoardOperation hide = [](QtStatusBoard& board) { board.hideButton(); };
    for (const char* press : {"Return", "keypad Enter", "click"}) {
        QTest::addRow("disabled, %s", press) << disable << QString::fromLatin1(press);
        QTest::addRow("hidden, %s", press) << hide << QString::fromLatin1(press);
    }
}

void TestStatusBoard::disabledOrHiddenButtonCannotBePressed()
{
    QFETCH(BoardOperation, putAway);
    QFETCH(QString, press);
    // Worked out while the button is still in place. After hiding, the click goes to the same
    // spot, where the button used to be.
    const QPoint buttonCentre = program->goHome()->mapTo(program->window, program->goHome()->rect().center());
    // With the focus in a line, putting the button away takes the focus from nobody, and the key
    // press goes to a line that would normally pass it on to the default button.
    program->line(3)->setFocus();
    QTRY_VERIFY(program->line(3)->hasFocus());
    putAway(*program->board);

    QWindow* window = program->window->windowHandle();
    if (press == QLatin1String("Return"))
        QTest::keyClick(window, Qt::Key_Return);
    else if (press == QLatin1String("keypad Enter"))
        QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::mouseClick(window, Qt::LeftButton, {}, buttonCentre);
    QCoreApplication::processEvents();
    QCOMPARE(program->takeEvents(), QStringList());
}

// A focused line blinks its caret, which would wake the program for as long as
// the window stays open after the day.
void TestStatusBoard::puttingTheButtonAwayHandsNoFocusToALine_data()
{
    QTest::addColumn<BoardOperation>("putAway");
    QTest::addColumn<bool>("focusInLine");

    const BoardOperation disable = [](QtStatusBoard& board) { board.disableButton(); };
    // The worker has ended when this returns, but its change still waits for the GUI thread, so
    // the hiding takes effect only when the event loop runs.
    const BoardOperation hideFromWorker = [](QtStatusBoard& board) {
        std::thread([&board] { board.hideButton(); }).join();
    };
    const BoardOperation disableThenHide = [=](QtStatusBoard& board) {
        disable(board);
        hideFromWorker(board);
    };
    QTest::newRow("disabled") << disable << false;
    QTest::newRow("hidden by a worker") << hideFromWorker << false;
    QTest::newRow("disabled, then hidden by a worker") << disableThenHide << false;
    QTest::newRow("disabled while a line is edited") << disable << true;
}

void TestStatusBoard::puttingTheButtonAwayHandsNoFocusToALine()
{
    QFETCH(BoardOperation, putAway);
    QFETCH(bool, focusInLine);
    // The button has the focus after start-up. When a focused widget is disabled or hidden, Qt by
    // itself hands the focus to the next one in the chain, which could be a line.
    QTRY_COMPARE(QApplication::focusWidget(), program->goHome());
    if (focusInLine) {
        program->line(3)->setFocus();
        QTRY_VERIFY(program->line(3)->hasFocus());
    }

    putAway(*program->board);
    // Waits until a worker's change has been applied. Where the button was disabled first, this is
    // true at once and the event processing below applies the hiding.
    QTRY_VERIFY(program->goHome()->isHidden() || !program->goHome()->isEnabled());
    QCoreApplication::processEvents();
    // A line the user is editing keeps the focus; only the button's own focus must go nowhere.
    QWidget* expected = focusInLine ? program->line(3) : nullptr;
    QCOMPARE(QApplication::focusWidget(), expected);
}

void TestStatusBoard::workerChangeIsAppliedDuringTheWait()
{
    // The worker's texts arrive while the GUI thread waits; only after the
    // last of them has been applied is a real event posted.
    QObject lastTextSeen;
    recordTextChanges();
    connect(program->line(4), &QLineEdit::textChanged, this, [this, &lastTextSeen](const QString& text) {
        // Number 4 is the last of the five texts. The zero timer posts the event after the handler
        // has returned, from the event loop that the wait itself is running.
        if (text == workerQText(4, 4))
            QTimer::singleShot(0, &lastTextSeen, [&] { queue.post({EventKind::MenuAction, &lastTextSeen, 42}); });
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this, &deadline] {
        // Has another source than the expected event, so a wait that applies nothing ends in a
        // failed comparison after ten seconds.
        queue.post({EventKind::MenuAction, &deadline, 0});
    });
    deadline.start(10000);

    std::thread worker([this] {
        for (int number = 0; number < 5; ++number)
            program->board->setStatusText(4, workerText(4, number));
    });
    // The GUI thread runs no other event loop in this case until here, so this wait has to apply
    // the worker's changes.
    const Event event = queue.waitForNextEvent();
    // Joined before the checks, because a failing check returns and destroying a thread that is
    // still joinable terminates the process.
    worker.join();

    QCOMPARE(event.source, &lastTextSeen);
    QCOMPARE(event.data, 42);
    QVERIFY(QueuedEvents::take(queue).empty());
    QCOMPARE(program->line(4)->text(), workerQText(4, 4));
    QCOMPARE(textsShown[4].constLast(), workerQText(4, 4));
}

void TestStatusBoard::guiThreadChangeFollowsPendingWorkerChanges()
{
    recordTextChanges();
    // The worker's changes are still waiting when the GUI thread makes its own.
    std::thread([this] {
        program->board->setStatusText(0, u"from the worker");
        program->board->hideButton();
    }).join();

    // Must first apply the two waiting changes. If it went straight to the line, the worker's
    // older text would arrive later and overwrite the newer one.
    program->board->setStatusText(0, u"from the GUI thread");
    QCOMPARE(program->line(0)->text(), QStringLiteral("from the GUI thread"));
    QCOMPARE(textsShown[0], (QStringList{QStringLiteral("from the worker"), QStringLiteral("from the GUI thread")}));
    QVERIFY(!program->goHome()->isVisible());

    // Nothing may be left over that would be applied a second time.
    QCoreApplication::processEvents();
    QCOMPARE(program->line(0)->text(), QStringLiteral("from the GUI thread"));
    QCOMPARE(program->takeEvents(), QStringList());
}

void TestStatusBoard::workersChangeTheirLinesInOrder()
{
    recordTextChanges();
    // The gate has been open since init, so the workers begin at once.
    std::vector<std::thread> workers = startWorkers(textsPerWorker);
    // The GUI thread applies changes while the workers still make them.
    QTRY_COMPARE_WITH_TIMEOUT(workersDone.load(), QtStatusBoard::lineCount, 10000);
    for (std::thread& worker : workers)
        worker.join();

    verifyEveryLineWentThroughItsTextsInOrder(textsPerWorker);
    // Twenty thousand changes made by workers must not look like edits by the user.
    QCOMPARE(program->takeEvents(), QStringList());
}

void TestStatusBoard::workersChangesSurviveTheAboutBox()
{
    recordTextChanges();
    const int hidingWorker = 6;
    {
        // Closed before the threads exist, so none of them can make a change before the box is up.
        std::scoped_lock lock(gateMutex);
        gateOpen = false;
    }
    std::vector<std::thread> workers = startWorkers(textsPerWorker, hidingWorker);

    // The answerer is asked only while the box is up: the workers start then,
    // and the box stays up until its own loop has applied all they changed.
    bool appliedWhileUp = false;
    ModalBoxAnswerer answerer([this, &appliedWhileUp] {
        // Runs at each poll; opening a gate that is already open changes nothing.
        openGate();
        // The count alone would only say that the changes were requested. The last texts and the
        // hidden button show that they have also been applied.
        appliedWhileUp = workersDone == QtStatusBoard::lineCount && everyLineShowsItsLastText(textsPerWorker)
                         && !program->goHome()->isVisible();
        return appliedWhileUp;
    });
    // Returns only when the box has been answered, which the answerer does from inside the box's
    // own event loop.
    MessageBox::show(program->window, QStringLiteral("Perkaroo only works with coffee!"), false);
    // Ends even if the box never appeared, because the workers stop waiting at the gate after ten
    // seconds.
    for (std::thread& worker : workers)
        worker.join();

    QVERIFY2(answerer.seen().shown, "the About box was shown");
    QVERIFY2(!answerer.seen().timedOut, "the workers finished while the About box was up");
    QVERIFY2(appliedWhileUp, "the About box's own loop applied every change the workers made while it was up");
    QVERIFY(answerer.seen().dismissedWithOk);
    // The end state has been checked while the box was up; this adds that each line went through
    // its texts in order.
    verifyEveryLineWentThroughItsTextsInOrder(textsPerWorker);
    QVERIFY(!program->goHome()->isVisible());
}

int main(int argc, char** argv)
{
    return runUiTest<TestStatusBoard>(argc, argv);
}

#include "TestStatusBoard.moc"
