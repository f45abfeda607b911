#include "ui/Application.h"

#include "ui/EventQueue.h"

namespace {

// QApplication keeps a reference to its argument count and list for its whole
// life, so they live as long as the process.
char programName[] = "perkaroo";
char* ownArguments[] = {programName, nullptr};
int ownArgumentCount = 1;

} // namespace

Application::Application(EventQueue& queue)
    : QApplication(ownArgumentCount, ownArguments)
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
