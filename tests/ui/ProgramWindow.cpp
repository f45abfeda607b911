/*
 * Builds a Program as far as its window and board, around the queue it is given, and keeps direct
 * pointers to the widgets for the tests. Queued events come out as strings: takeEvents drains the
 * queue, describe formats one event and nameOf names its source, so a test can compare plain text
 * such as "MenuAction xit 1".
 */
#include "ProgramWindow.h"

#include "ProgramStartUp.h"
#include "QueuedEvents.h"

#include "ui/Event.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

ProgramWindow::ProgramWindow(EventQueue& queue)
    : queue(queue)
    // Without an event loop nothing ends the process.
    , program(queue, sleeper, random, [](int) {})
{
    // The pointers copied below are read only after these steps have created the window, menus and
    // board.
    ProgramStartUp::createWindowAndBoard(program);
    window = program.AppWindow;
    fileMenu = program.fileMenu;
    xit = program.xit;
    helpMenu = program.helpMenu;
    about = program.about;
    board = program.board.get();
}

ProgramWindow::~ProgramWindow()
{
    // The program leaves its window and board in place; a test takes them
    // down, the board first.
    program.board.reset();
    delete window;
    // Deleting the window may still report, for example, a lost focus.
    takeEvents();
}

QLineEdit* ProgramWindow::line(int index) const
{
    return board->statusLines()[index];
}

QPushButton* ProgramWindow::goHome() const
{
    return board->button();
}

QStringList ProgramWindow::takeEvents()
{
    QStringList events;
    for (const Event& event : QueuedEvents::take(queue))
        events << describe(event);
    return events;
}

QString ProgramWindow::describe(const Event& event) const
{
    // Stays in place for a value that matches none of the cases.
    const char* kind = "unknown kind";
    switch (event.kind) {
    case EventKind::GadgetAction:
        kind = "GadgetAction";
        break;
    case EventKind::GadgetLostFocus:
        kind = "GadgetLostFocus";
        break;
    case EventKind::WindowClose:
        kind = "WindowClose";
        break;
    case EventKind::MenuAction:
        kind = "MenuAction";
        break;
    case EventKind::AppTerminate:
        kind = "AppTerminate";
        break;
    }
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(kind), nameOf(event.source)).arg(event.data);
}

// The source is only compared by address, not dereferenced; null is answered first.
QString ProgramWindow::nameOf(const QObject* source) const
{
    if (!source)
        return QStringLiteral("none");
    if (source == window)
        return QStringLiteral("AppWindow");
    if (source == xit)
        return QStringLiteral("xit");
    if (source == about)
        return QStringLiteral("about");
    // A menu counts under both its objects: the QMenu and the QAction that stands for it in the
    // menu bar.
    if (source == fileMenu || source == fileMenu->menuAction())
        return QStringLiteral("fileMenu");
    if (source == helpMenu || source == helpMenu->menuAction())
        return QStringLiteral("helpMenu");
    if (board && source == goHome())
        return QStringLiteral("goHome");
    for (int i = 0; board && i < QtStatusBoard::lineCount; ++i)
        if (source == line(i))
            return QStringLiteral("devStatus[%1]").arg(i);
    return QStringLiteral("another object");
}

bool ProgramWindow::activate()
{
    window->activateWindow();
    // Returns false if the window does not become active within Qt's default timeout.
    return QTest::qWaitForWindowActive(window);
}
