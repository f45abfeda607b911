#pragma once

#include <QApplication>

class EventQueue;

// The Qt application. A request to quit the application does not end it: it
// becomes an AppTerminate event for the program's loop.
//
// Qt is given an argument list of its own that holds the program's name
// alone: the program takes no options, so nothing on its command line reaches
// Qt. The platform is still Qt's choice from its environment
// (QT_QPA_PLATFORM, DISPLAY).
class Application : public QApplication {
    Q_OBJECT

public:
    explicit Application(EventQueue& queue);

    // The process-wide title shown by the main window and the About box.
    static void setTitle(const QString& title);
    static QString title();

protected:
    bool event(QEvent* event) override;

private:
    EventQueue& queue;
};
