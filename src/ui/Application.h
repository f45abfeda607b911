#pragma once

#include <QApplication>

class EventQueue;

// The Qt application. A request to quit the application does not end it: it
// becomes an AppTerminate event for the program's loop.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv, EventQueue& queue);

    // The process-wide title shown by the main window and the About box.
    static void setTitle(const QString& title);
    static QString title();

protected:
    bool event(QEvent* event) override;

private:
    EventQueue& queue;
};
