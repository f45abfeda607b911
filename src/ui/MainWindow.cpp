#include "ui/MainWindow.h"

#include "ui/ClientArea.h"
#include "ui/EventQueue.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace {

constexpr int statusStripHeight = 18;

QString withoutAccessKeys(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

MainWindow::MainWindow(EventQueue& queue)
    : queue(queue)
    , client(new ClientArea)
{
    setCentralWidget(client);
    // The menu bar exists before the window is shown: one made later, when the
    // first menu is added, would stay hidden.
    setMenuBar(new QMenuBar);
    auto* strip = new QStatusBar;
    strip->setFixedHeight(statusStripHeight);
    setStatusBar(strip);
}

MainWindow* MainWindow::create(EventQueue& queue, const QString& title, int x, int y, int width, int height)
{
    auto* window = new MainWindow(queue);
    window->setWindowTitle(title);
    window->placeFrameAt(x, y, width, height);
    return window;
}

// The window's own content (menu bar, client area and status strip) is width
// by height, as on every X11 desktop; the window manager's frame goes around
// it. A top-level window's position is that of its frame, so the frame's
// corner lands at x, y of the usable area whatever the frame's size, and
// nothing waits for the window manager to draw it.
void MainWindow::placeFrameAt(int x, int y, int width, int height)
{
    const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
    resize(width, height);
    move(usable.topLeft() + QPoint(x, y));
    show();
    raise();
    activateWindow();
}

QMenu* MainWindow::createMenu(const QString& text, int tag)
{
    QMenu* menu = menuBar()->addMenu(withoutAccessKeys(text));
    menu->menuAction()->setData(tag);
    return menu;
}

QAction* MainWindow::createMenuItem(QMenu* menu, const QString& text, int tag)
{
    QAction* item = menu->addAction(withoutAccessKeys(text));
    item->setData(tag);
    connect(item, &QAction::triggered, this, [this, item, tag] { queue.post({EventKind::MenuAction, item, tag}); });
    return item;
}

// The menu bar takes its height from its first menus; laying the window out
// now gives the client area its final size before any control is placed.
void MainWindow::refreshMenus()
{
    menuBar()->update();
    layout()->activate();
}

ClientArea* MainWindow::clientArea() const
{
    return client;
}

int MainWindow::clientWidth() const
{
    return client->width();
}

void MainWindow::setDefaultButton(QPushButton* button)
{
    button->setDefault(true);
    defaultButton = button;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window stays: only the program's loop ends the process.
    event->ignore();
    queue.post({EventKind::WindowClose, this, 0});
}

// Return reaches the window when the widget with the focus leaves it unused,
// as a text field does; then it presses the default button.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier)
                          || (event->key() == Qt::Key_Enter && event->modifiers() == Qt::KeypadModifier);
    if (isReturn && defaultButton && defaultButton->isEnabled() && defaultButton->isVisible()) {
        defaultButton->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
