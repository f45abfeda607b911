/*
 * Drives the main window through real clicks, keys, resizes and close requests, and checks its
 * geometry and the events it posts. init builds a fresh, active ProgramWindow and empties the
 * queue, so an event list read later holds what the test itself caused; cleanup destroys the
 * window again. Most tests act, let Qt process events and then compare takeEvents with the exact
 * expected list, where an empty list means nothing was posted.
 */
#include "ProgramWindow.h"
#include "UiTestMain.h"

#include "ui/ClientArea.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include <memory>

// The main window as start-up leaves it: title, areas, menus, the close box
// and the re-placing of its controls when its size changes.
class TestMainWindow : public QObject {
    Q_OBJECT

public:
    explicit TestMainWindow(EventQueue& queue)
        : queue(queue)
    {}

private slots:
    void init();
    void cleanup();

    void isShownTitledAndPlacedWhenCreated();
    void areasStackMenuBarClientAndStrip_data();
    void areasStackMenuBarClientAndStrip();
    void menuBarHoldsFileThenHelp();
    void menusHaveNoAccessKeysOrShortcuts();
    void choosingAnItemPostsMenuAction_data();
    void choosingAnItemPostsMenuAction();
    void openingAMenuPostsNothing_data();
    void openingAMenuPostsNothing();
    void closeRequestPostsWindowCloseAndKeepsWindow_data();
    void closeRequestPostsWindowCloseAndKeepsWindow();
    void resizeReplacesControlsByTheirRecord_data();
    void resizeReplacesControlsByTheirRecord();

private:
    QList<QWidget*> controls() const;
    bool resizeWindow(const QSize& size);

    EventQueue& queue;
    // Held by pointer so that each test function gets its own window; a size or focus changed by
    // one test does not reach the next.
    std::unique_ptr<ProgramWindow> program;
};

void TestMainWindow::init()
{
    program = std::make_unique<ProgramWindow>(queue);
    // Focus and menu tests need the active window. Activation comes before the events are taken,
    // so that whatever it posts is dropped too.
    QVERIFY(program->activate());
    program->takeEvents();
}

void TestMainWindow::cleanup()
{
    program.reset();
}

QList<QWidget*> TestMainWindow::controls() const
{
    // Lines first, the button last. The resize test pairs these with saved rectangles by index, so
    // the order has to be the same on each call.
    QList<QWidget*> all;
    for (QLineEdit* line : program->board->statusLines())
        all << line;
    all << program->goHome();
    return all;
}

bool TestMainWindow::resizeWindow(const QSize& size)
{
    program->window->resize(size);
    // A window system may apply a new size later, so the size is awaited; the result is false if
    // it has not arrived by the timeout.
    return QTest::qWaitFor([&] { return program->window->size() == size; });
}

void TestMainWindow::isShownTitledAndPlacedWhenCreated()
{
    // A fresh window, looked at the moment create returns.
    MainWindow* window = MainWindow::create(queue, QStringLiteral("Perkaroo"), 0, 0, 640, 480);
    // This window is separate from the one init made, and the test has to delete it, also when a
    // check below returns early.
    const std::unique_ptr<MainWindow> owner(window);
    QVERIFY(window->isVisible());
    // No events are processed between create and this check, so create itself must return with the
    // window already exposed.
    QVERIFY(window->windowHandle()->isExposed());
    QCOMPARE(window->windowTitle(), QStringLiteral("Perkaroo"));
    // With the display name equal to the title, Qt shows the title alone.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Perkaroo"));
    // The outer frame is 480 high at the usable area's corner; the content,
    // and so the client area, is 640 wide.
    const QRect frame = window->frameGeometry();
    // The usable area need not start at (0, 0), for instance below a panel at the top of the
    // screen, so the corner is compared with the screen's own value.
    QCOMPARE(frame.topLeft(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    QCOMPARE(frame.height(), 480);
    QCOMPARE(window->width(), 640);
}

void TestMainWindow::areasStackMenuBarClientAndStrip_data()
{
    QTest::addColumn<QSize>("windowSize");

    QTest::newRow("as created") << QSize(640, 480);
    QTest::newRow("grown") << QSize(900, 700);
    QTest::newRow("shrunk") << QSize(300, 200);
}

void TestMainWindow::areasStackMenuBarClientAndStrip()
{
    QFETCH(QSize, windowSize);
    MainWindow* window = program->window;
    // The geometry is read only after the new size has arrived; before that the areas would still
    // have their old places.
    QVERIFY(resizeWindow(windowSize));

    const QRect menuBar = window->menuBar()->geometry();
    const QRect client = window->clientArea()->geometry();
    QStatusBar* strip = window->statusBar();
    QVERIFY(window->menuBar()->isVisible());
    QVERIFY(menuBar.height() > 0);
    // QRect::bottom is top + height - 1, so touching areas differ by 1: a menu bar 22 high at the
    // top ends at 21 and the client area starts at 22.
    QCOMPARE(client.top(), menuBar.bottom() + 1);
    QCOMPARE(client.bottom() + 1, strip->geometry().top());
    QCOMPARE(client.width(), windowSize.width());
    QCOMPARE(window->clientWidth(), windowSize.width());
    // The strip is 18 high and sits on the bottom edge; in a window 480 high it starts at 462.
    QCOMPARE(strip->geometry(), QRect(0, windowSize.height() - 18, windowSize.width(), 18));

    // The strip shows nothing at any size.
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->currentMessage(), QString());
    // Labels may exist in the strip as long as they are blank, whereas buttons and line edits must
    // not be there at all.
    for (QLabel* label : strip->findChildren<QLabel*>())
        QCOMPARE(label->text(), QString());
    QVERIFY(strip->findChildren<QAbstractButton*>().isEmpty());
    QVERIFY(strip->findChildren<QLineEdit*>().isEmpty());
}

void TestMainWindow::menuBarHoldsFileThenHelp()
{
    const QList<QAction*> topLevel = program->window->menuBar()->actions();
    QCOMPARE(topLevel.size(), 2);
    QCOMPARE(topLevel[0]->menu(), program->fileMenu);
    QCOMPARE(topLevel[1]->menu(), program->helpMenu);
    // The menus were created as "&File" and "&Help"; the window has to drop the "&" from the text,
    // not merely hide it.
    QCOMPARE(topLevel[0]->text(), QStringLiteral("File"));
    QCOMPARE(topLevel[1]->text(), QStringLiteral("Help"));
    QCOMPARE(program->fileMenu->actions(), QList<QAction*>{program->xit});
    QCOMPARE(program->helpMenu->actions(), QList<QAction*>{program->about});
    QCOMPARE(program->xit->text(), QStringLiteral("Exit"));
    QCOMPARE(program->about->text(), QStringLiteral("About..."));

    // The data are the numbers given when the menus were created, counted across menus and items
    // alike. They return as the last part of an event, as in "MenuAction about 3".
    QCOMPARE(program->fileMenu->menuAction()->data(), QVariant(0));
    QCOMPARE(program->xit->data(), QVariant(1));
    QCOMPARE(program->helpMenu->menuAction()->data(), QVariant(2));
    QCOMPARE(program->about->data(), QVariant(3));
    for (QAction* action :
         {program->fileMenu->menuAction(), program->xit, program->helpMenu->menuAction(), program->about})
        QVERIFY(action->isEnabled());
}

void TestMainWindow::menusHaveNoAccessKeysOrShortcuts()
{
    for (QAction* action :
         {program->fileMenu->menuAction(), program->xit, program->helpMenu->menuAction(), program->about}) {
        QVERIFY2(!action->text().contains(QLatin1Char('&')), qPrintable(action->text()));
        QVERIFY2(!action->iconText().contains(QLatin1Char('&')), qPrintable(action->iconText()));
        // QKeySequence::mnemonic yields an empty sequence for a text without an access key, so
        // this asks Qt's own parser in addition to the search for "&".
        QCOMPARE(QKeySequence::mnemonic(action->text()), QKeySequence());
        QVERIFY(action->shortcuts().isEmpty());
    }
    QCOMPARE(program->fileMenu->title(), QStringLiteral("File"));
    QCOMPARE(program->helpMenu->title(), QStringLiteral("Help"));

    // Alt with the letter that followed the "&" opens nothing.
    for (Qt::Key letter : {Qt::Key_F, Qt::Key_H, Qt::Key_X, Qt::Key_A}) {
        // The key goes to the native window rather than to one widget, so it takes the route on
        // which Qt looks for shortcuts.
        QTest::keyClick(program->window->windowHandle(), letter, Qt::AltModifier);
        // Events are processed before the check, so a menu that opens with a delay would still be
        // caught.
        QCoreApplication::processEvents();
        QVERIFY(!program->fileMenu->isVisible());
        QVERIFY(!program->helpMenu->isVisible());
    }
    QCOMPARE(program->takeEvents(), QStringList());
}

void TestMainWindow::choosingAnItemPostsMenuAction_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("expected");

    // The index is the menu's place in the bar, 0 for File and 1 for Help, and not the number in
    // the expected event.
    QTest::newRow("Exit") << 0 << QStringLiteral("MenuAction xit 1");
    QTest::newRow("About...") << 1 << QStringLiteral("MenuAction about 3");
}

void TestMainWindow::choosingAnItemPostsMenuAction()
{
    QFETCH(int, menuIndex);
    QFETCH(QString, expected);
    QMenuBar* bar = program->window->menuBar();
    QAction* title = bar->actions()[menuIndex];
    QMenu* menu = title->menu();

    // A click needs widget coordinates: actionGeometry gives the title's rectangle within the bar,
    // and below the item's rectangle within the menu.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QTRY_VERIFY(menu->isVisible());
    // Each menu holds one item, so the first is the one to choose.
    QAction* item = menu->actions().constFirst();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // The menu has to close before the queue is read. The list must then hold exactly one event,
    // so an extra one from opening the menu would fail the test too.
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(program->takeEvents(), QStringList{expected});
}

void TestMainWindow::openingAMenuPostsNothing_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<bool>("closedWithEscape");
    QTest::addColumn<bool>("lineHasFocus");

    QTest::newRow("File, Escape") << 0 << true << false;
    QTest::newRow("Help, title clicked again") << 1 << false << false;
    // An open menu can take the focus from an edited line; these rows check that this does not
    // count as a lost focus worth reporting.
    QTest::newRow("File, Escape, while a line is edited") << 0 << true << true;
    QTest::newRow("Help, title clicked again, while a line is edited") << 1 << false << true;
}

void TestMainWindow::openingAMenuPostsNothing()
{
    QFETCH(int, menuIndex);
    QFETCH(bool, closedWithEscape);
    QFETCH(bool, lineHasFocus);
    if (lineHasFocus) {
        program->line(3)->setFocus();
        QTRY_VERIFY(program->line(3)->hasFocus());
        // Moving the focus to the line may itself post events, which are dropped so that the final
        // check covers the menu alone.
        program->takeEvents();
    }
    QMenuBar* bar = program->window->menuBar();
    QAction* title = bar->actions()[menuIndex];
    const QPoint titleCentre = bar->actionGeometry(title).center();

    QTest::mouseClick(bar, Qt::LeftButton, {}, titleCentre);
    QTRY_VERIFY(title->menu()->isVisible());
    // The platform activates the popup's own window later; let that happen
    // while the popup is open, as a window system does at once.
    QCoreApplication::processEvents();
    if (closedWithEscape) {
        // The first Escape closes the menu, the second leaves the menu bar.
        QTest::keyClick(title->menu(), Qt::Key_Escape);
        QTRY_VERIFY(!title->menu()->isVisible());
        QTest::keyClick(bar, Qt::Key_Escape);
    } else {
        // An open popup receives the mouse input, so the click is sent to the menu. The title's
        // centre is mapped from the bar to the screen and then into the menu's coordinates, where
        // it lies outside the menu.
        QTest::mouseClick(title->menu(), Qt::LeftButton, {},
                          title->menu()->mapFromGlobal(bar->mapToGlobal(titleCentre)));
        QTRY_VERIFY(!title->menu()->isVisible());
    }
    // A report delayed until after the menu has closed would arrive here and spoil the empty list.
    QCoreApplication::processEvents();
    QCOMPARE(program->takeEvents(), QStringList());
}

using CloseRequest = std::function<void(MainWindow*)>;
// Makes the function type usable as a test data column; it stands before the first addColumn that
// needs it.
Q_DECLARE_METATYPE(CloseRequest)

void TestMainWindow::closeRequestPostsWindowCloseAndKeepsWindow_data()
{
    QTest::addColumn<CloseRequest>("requestClose");

    // This request starts at the native window, as one from the window system does, while the next
    // row starts at the widget; both have to end in the same event.
    QTest::newRow("close box") << CloseRequest([](MainWindow* window) { window->windowHandle()->close(); });
    QTest::newRow("QWidget::close") << CloseRequest([](MainWindow* window) { window->close(); });
}

void TestMainWindow::closeRequestPostsWindowCloseAndKeepsWindow()
{
    QFETCH(CloseRequest, requestClose);

    // The repeats show that a refused close leaves the window able to report the next one, with
    // one event for each request.
    for (int time = 1; time <= 3; ++time) {
        requestClose(program->window);
        QCoreApplication::processEvents();
        QCOMPARE(program->takeEvents(), QStringList{QStringLiteral("WindowClose AppWindow 0")});
        QVERIFY(program->window->isVisible());
        // The widget and its native window keep their own visibility, so both are checked.
        QVERIFY(program->window->windowHandle()->isVisible());
    }
}

void TestMainWindow::resizeReplacesControlsByTheirRecord_data()
{
    // An empty size stands for the window's size at creation.
    QTest::addColumn<QList<QSize>>("windowSizes");

    // The sizes in a row are applied one after another to the same window, without going back in
    // between.
    QTest::newRow("grow") << QList<QSize>{{800, 600}};
    QTest::newRow("shrink") << QList<QSize>{{400, 300}};
    // The braces at the end make a default QSize, which is (-1, -1) and therefore empty.
    QTest::newRow("grow, shrink, back") << QList<QSize>{{1000, 750}, {333, 211}, {}};
}

void TestMainWindow::resizeReplacesControlsByTheirRecord()
{
    QFETCH(QList<QSize>, windowSizes);
    ClientArea* client = program->window->clientArea();
    // Both sizes and the rectangles below are read before the first resize; they are the reference
    // for all later positions.
    const QSize createdWindow = program->window->size();
    const QSize created = client->size();
    QCOMPARE(created.width(), 640);
    QList<QRect> creationRects;
    for (QWidget* control : controls())
        creationRects << control->geometry();

    for (const QSize& size : windowSizes) {
        // The empty size is replaced here by the real creation size, which is known only at run
        // time.
        const QSize windowSize = size.isEmpty() ? createdWindow : size;
        QVERIFY(resizeWindow(windowSize));
        const QSize now = client->size();
        QCOMPARE(now.width(), windowSize.width());
        for (int i = 0; i < creationRects.size(); ++i) {
            const QRect rect = creationRects[i];
            // A control 100 wide at x = 50 has its centre at 100; when the client grows from 640
            // to 800 the centre moves to 800 * 100 / 640 = 125 and the left edge to 75.
            // Multiplying before dividing keeps the fraction until the end.
            const int left = now.width() * (rect.x() + rect.width() / 2) / created.width() - rect.width() / 2;
            const int top = now.height() * (rect.y() + rect.height() / 2) / created.height() - rect.height() / 2;
            // The expected place comes from the creation rectangle and not from the previous step,
            // so rounding that built up over several resizes would show as a mismatch.
            QCOMPARE(controls()[i]->geometry(), QRect(QPoint(left, top), rect.size()));
        }
        if (size.isEmpty())
            QCOMPARE(now, created);
    }
    // A row that ends at the creation size must restore the saved rectangles themselves, a check
    // that does not rely on the formula above.
    if (windowSizes.constLast().isEmpty())
        for (int i = 0; i < creationRects.size(); ++i)
            QCOMPARE(controls()[i]->geometry(), creationRects[i]);
}

int main(int argc, char** argv)
{
    // TestMainWindow has no default constructor, which QTEST_MAIN would need, because it works on
    // a queue passed in.
    return runUiTest<TestMainWindow>(argc, argv);
}

#include "TestMainWindow.moc"
