#include "ui/Application.h"

#include "ui/EventQueue.h"

Application::Application(int& argc, char** argv, EventQueue& queue)
    : QApplication(argc, argv)
    , queue(queue)
{
    // The program's loop, not Qt's, decides when the process ends.
    setQuitOnLastWindowClosed(false);
    // Menus stay in the window, where the client area's geometry counts on
    // them, also on a desktop with a menu bar of its own.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
}

void Application::setTitle(const QString& title)
{
    // Qt appends the display name to window titles that differ from it, so
    // the title is kept there and the window shows it alone.
    setApplicationDisplayName(title);
}

QString Application::title()
{
    return applicationDisplayName();
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::Quit) {
        queue.post({EventKind::AppTerminate});
        return true;
    }
    return QApplication::event(event);
}
