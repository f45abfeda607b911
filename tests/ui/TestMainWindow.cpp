/*
 * Checks the main window as start-up builds it, mostly through real mouse and key input and the
 * events that result. For each case init builds and activates a fresh ProgramWindow and drains the
 * queue, so that the events a case takes are its own, and cleanup destroys it again. The layout
 * cases resize the window through resizeWindow and compare geometry, while the menu and close
 * cases compare the event strings from takeEvents.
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
    void everyControlIsWhollyInsideTheClientAreaAtStart();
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
    std::unique_ptr<ProgramWindow> program;
};

void TestMainWindow::init()
{
    program = std::make_unique<ProgramWindow>(queue);
    // Key presses and focus changes behave as they do for a user only in an active window.
    QVERIFY(program->activate());
    program->takeEvents();
}

void TestMainWindow::cleanup()
{
    // Destroyed here and not by the assignment in init, which would build the new window while the
    // old one still existed.
    program.reset();
}

// The ten status lines from top to bottom, then the button.
QList<QWidget*> TestMainWindow::controls() const
{
    QList<QWidget*> all;
    for (QLineEdit* line : program->board->statusLines())
        all << line;
    all << program->goHome();
    return all;
}

bool TestMainWindow::resizeWindow(const QSize& size)
{
    program->window->resize(size);
    // A window system may apply a new size later, so this runs the event loop until the size is
    // reported. It returns false if that does not happen within Qt's default timeout.
    return QTest::qWaitFor([&] { return program->window->size() == size; });
}

void TestMainWindow::isShownTitledAndPlacedWhenCreated()
{
    // A fresh window, looked at the moment create returns.
    MainWindow* window = MainWindow::create(queue, QStringLiteral("Perkaroo"), 0, 0, 640, 480);
    // Takes ownership at once, because a failing check returns from the function and the window
    // would otherwise leak.
    const std::unique_ptr<MainWindow> owner(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Perkaroo"));
    // With the display name equal to the title, Qt shows the title alone.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Perkaroo"));
    // The content is 640 x 480; the frame, whatever its size, stands at the
    // usable area's corner.
    QCOMPARE(window->size(), QSize(640, 480));
    QCOMPARE(window->frameGeometry().topLeft(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}

void TestMainWindow::everyControlIsWhollyInsideTheClientAreaAtStart()
{
    MainWindow* window = program->window;
    QCOMPARE(window->size(), QSize(640, 480));
    const QSize client = window->clientArea()->size();
    // 18 is the height of the strip at the bottom. With a menu bar 19 high the client area is 480
    // - 19 - 18 = 443 high.
    QCOMPARE(client, QSize(640, 480 - window->menuBar()->height() - 18));
    // The rectangle starts at 0,0 because a control's geometry is relative to its parent, the
    // client area.
    for (QWidget* control : controls())
        QVERIFY2(QRect(QPoint(0, 0), client).contains(control->geometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a client area %6x%7")
                                .arg(control->metaObject()->className())
                                .arg(control->x())
                                .arg(control->y())
                                .arg(control->width())
                                .arg(control->height())
                                .arg(client.width())
                                .arg(client.height())));
    // The button's lower edge is the lowest; there is room below it.
    QCOMPARE(program->goHome()->geometry().bottom() + 1, 424);
    // The button starts at 400 and is 24 high, so its last row is 423 and its lower edge 424. A
    // client area 443 high leaves 19 rows below it.
    QVERIFY(client.height() > 424);
}

void TestMainWindow::areasStackMenuBarClientAndStrip_data()
{
    QTest::addColumn<QSize>("windowSize");

    QTest::newRow("as created") << QSize(640, 480);
    QTest::newRow("grown") << QSize(900, 700);
    // Narrower than the 632 pixels of a status line: the controls must not impose a minimum size
    // on the window.
    QTest::newRow("shrunk") << QSize(300, 200);
}

void TestMainWindow::areasStackMenuBarClientAndStrip()
{
    QFETCH(QSize, windowSize);
    MainWindow* window = program->window;
    QVERIFY(resizeWindow(windowSize));

    const QRect menuBar = window->menuBar()->geometry();
    const QRect client = window->clientArea()->geometry();
    QStatusBar* strip = window->statusBar();
    QVERIFY(window->menuBar()->isVisible());
    QVERIFY(menuBar.height() > 0);
    // QRect::bottom() is the last row inside the rectangle, so the next area starts one below it.
    QCOMPARE(client.top(), menuBar.bottom() + 1);
    QCOMPARE(client.bottom() + 1, strip->geometry().top());
    QCOMPARE(client.width(), windowSize.width());
    QCOMPARE(window->clientWidth(), windowSize.width());
    // The strip keeps its 18 rows at the lower edge and takes the full width. At 900 x 700 it is
    // the rectangle 0, 682, 900, 18.
    QCOMPARE(strip->geometry(), QRect(0, windowSize.height() - 18, windowSize.width(), 18));

    // The strip shows nothing at any size.
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->currentMessage(), QString());
    // findChildren searches nested children too, so a text or control placed deeper in the strip
    // is found as well.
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
    QCOMPARE(topLevel[0]->text(), QStringLiteral("File"));
    QCOMPARE(topLevel[1]->text(), QStringLiteral("Help"));
    // Comparing whole lists also proves that each menu holds just this one item.
    QCOMPARE(program->fileMenu->actions(), QList<QAction*>{program->xit});
    QCOMPARE(program->helpMenu->actions(), QList<QAction*>{program->about});
    QCOMPARE(program->xit->text(), QStringLiteral("Exit"));
    QCOMPARE(program->about->text(), QStringLiteral("About..."));

    // An item's data is the number its event carries: Exit has 1 and is reported as "MenuAction
    // xit 1". The menu titles have numbers of their own, 0 and 2.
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
        // QKeySequence::mnemonic returns the Alt combination that an "&" in the text would define,
        // and an empty sequence if there is none.
        QCOMPARE(QKeySequence::mnemonic(action->text()), QKeySequence());
        QVERIFY(action->shortcuts().isEmpty());
    }
    QCOMPARE(program->fileMenu->title(), QStringLiteral("File"));
    QCOMPARE(program->helpMenu->title(), QStringLiteral("Help"));

    // Alt with the letter that followed the "&" opens nothing.
    for (Qt::Key letter : {Qt::Key_F, Qt::Key_H, Qt::Key_X, Qt::Key_A}) {
        // Sent to the native window and not to a widget, so the key passes through Qt's shortcut
        // handling as real input does.
        QTest::keyClick(program->window->windowHandle(), letter, Qt::AltModifier);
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

    // The position is the title's centre in the menu bar's own coordinates. The menu opens as a
    // popup without blocking, so the test goes on and clicks the item itself.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QTRY_VERIFY(menu->isVisible());
    // Each menu has a single item, so the first one is the one to choose.
    QAction* item = menu->actions().constFirst();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
    // The list holds one entry, so opening and closing the menu must not have added events of
    // their own.
    QCOMPARE(program->takeEvents(), QStringList{expected});
}

void TestMainWindow::openingAMenuPostsNothing_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<bool>("closedWithEscape");
    QTest::addColumn<bool>("lineHasFocus");

    QTest::newRow("File, Escape") << 0 << true << false;
    QTest::newRow("Help, title clicked again") << 1 << false << false;
    QTest::newRow("File, Escape, while a line is edited") << 0 << true << true;
    QTest::newRow("Help, title clicked again, while a line is edited") << 1 << false << true;
}

void TestMainWindow::openingAMenuPostsNothing()
{
    QFETCH(int, menuIndex);
    QFETCH(bool, closedWithEscape);
    QFETCH(bool, lineHasFocus);
    // A popup may take the focus from the line for as long as it is open. That must not be
    // reported as the user leaving the line, so a GadgetLostFocus here would fail the case.
    if (lineHasFocus) {
        program->line(3)->setFocus();
        QTRY_VERIFY(program->line(3)->hasFocus());
        // Drops what moving the focus into the line may have posted.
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
        // An open popup receives the mouse input, so the click goes to the menu. The title's
        // centre is converted through global coordinates into the menu's own, where it lies
        // outside the menu.
        QTest::mouseClick(title->menu(), Qt::LeftButton, {},
                          title->menu()->mapFromGlobal(bar->mapToGlobal(titleCentre)));
        QTRY_VERIFY(!title->menu()->isVisible());
    }
    // Focus changes that come late must be in the queue before it is compared with the empty list.
    QCoreApplication::processEvents();
    QCOMPARE(program->takeEvents(), QStringList());
}

using CloseRequest = std::function<void(MainWindow*)>;
Q_DECLARE_METATYPE(CloseRequest)

void TestMainWindow::closeRequestPostsWindowCloseAndKeepsWindow_data()
{
    QTest::addColumn<CloseRequest>("requestClose");

    // Closing the QWindow takes the way of the frame's close box, while the row below calls the
    // widget directly. Both must end in the same event.
    QTest::newRow("close box") << CloseRequest([](MainWindow* window) { window->windowHandle()->close(); });
    QTest::newRow("QWidget::close") << CloseRequest([](MainWindow* window) { window->close(); });
}

void TestMainWindow::closeRequestPostsWindowCloseAndKeepsWindow()
{
    QFETCH(CloseRequest, requestClose);

    // Repeated because a refused close must leave the window in a state in which the next request
    // is reported again, once for each request.
    for (int time = 1; time <= 3; ++time) {
        requestClose(program->window);
        QCoreApplication::processEvents();
        QCOMPARE(program->takeEvents(), QStringList{QStringLiteral("WindowClose AppWindow 0")});
        QVERIFY(program->window->isVisible());
        // The widget and its native window each keep a visibility of their own, so both are
        // checked.
        QVERIFY(program->window->windowHandle()->isVisible());
    }
}

// One resize: the client area's new size and where the first line, the last
// line and the button then stand.
struct ResizeStep {
    // The size is that of the client area without menu bar and strip. The three points are top
    // left corners in its coordinates and can be negative.
    QSize client;
    QPoint firstLine;
    QPoint lastLine;
    QPoint button;
};
Q_DECLARE_METATYPE(ResizeStep)
Q_DECLARE_METATYPE(QList<ResizeStep>)

void TestMainWindow::resizeReplacesControlsByTheirRecord_data()
{
    // The controls are created in a client area of 640 x 443 (the content's
    // 480 less a menu bar 19 high and the strip); a centre's fraction of it is
    // kept in truncating integer arithmetic.
    QTest::addColumn<QList<ResizeStep>>("steps");

    // The first line, 632 x 24 at 4,4, has its centre at 320,16. In 800 x 600 that becomes 320 *
    // 800 / 640 = 400 and 16 * 600 / 443 = 21, and taking off half its size, 316 and 12, gives
    // 84,9.
    const ResizeStep grown{{800, 600}, {84, 9}, {84, 375}, {317, 546}};
    // A line keeps its width of 632, so in a client area 400 wide it sticks out on both sides: its
    // centre at 200 less 316 gives -116.
    const ResizeStep shrunk{{400, 300}, {-116, -2}, {-116, 181}, {123, 267}};
    const ResizeStep back{{640, 443}, {4, 4}, {4, 274}, {240, 400}};

    QTest::newRow("grow") << QList<ResizeStep>{grown};
    QTest::newRow("shrink") << QList<ResizeStep>{shrunk};
    // Ends at the exact starting positions, which only works if each resize starts from the
    // recorded place. Scaling on from the 211 high area would turn the first line's centre of 7
    // into 7 * 443 / 211 = 14 and its top into 2 instead of 4.
    QTest::newRow("grow, shrink, back") << QList<ResizeStep>{
        {{1000, 750}, {184, 15}, {184, 472}, {414, 685}}, {{333, 211}, {-150, -5}, {-150, 124}, {91, 184}}, back};
}

void TestMainWindow::resizeReplacesControlsByTheirRecord()
{
    QFETCH(QList<ResizeStep>, steps);
    MainWindow* window = program->window;
    // The expected positions hold only for this starting size. A style or font with a menu bar of
    // another height fails here and not with puzzling positions later.
    QCOMPARE(window->clientArea()->size(), QSize(640, 443));
    // The height of menu bar and strip together, 480 - 443 = 37, so a client area of 800 x 600
    // needs a window of 800 x 637.
    const int chromeHeight = window->height() - window->clientArea()->height();

    for (const ResizeStep& step : steps) {
        QVERIFY(resizeWindow(step.client + QSize(0, chromeHeight)));
        QCOMPARE(window->clientArea()->size(), step.client);
        // The controls are moved but not scaled: their sizes are the same after each step.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(program->line(i)->size(), QSize(632, 24));
        QCOMPARE(program->goHome()->size(), QSize(140, 24));
        QCOMPARE(program->line(0)->pos(), step.firstLine);
        QCOMPARE(program->line(9)->pos(), step.lastLine);
        QCOMPARE(program->goHome()->pos(), step.button);
    }
}

int main(int argc, char** argv)
{
    return runUiTest<TestMainWindow>(argc, argv);
}

#include "TestMainWindow.moc"
