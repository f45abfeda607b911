#pragma once

#include "Program.h"
#include "office/SharedRandomSource.h"
#include "office/ThreadSleeper.h"

#include <QStringList>

class EventQueue;
class MainWindow;
class QAction;
class QLineEdit;
class QMenu;
class QObject;
class QPushButton;
struct Event;

// The main window, its menus and the status board, built by the program's
// own start-up steps, without the office.
class ProgramWindow {
public:
    explicit ProgramWindow(EventQueue& queue);
    ~ProgramWindow();

    QLineEdit* line(int index) const;
    QPushButton* goHome() const;

    // Takes every queued event without waiting, each as "Kind source data",
    // the source named after the program's object it is.
    QStringList takeEvents();
    QString describe(const Event& event) const;
    QString nameOf(const QObject* source) const;

    // Makes the window the active one, as it is when the user works in it.
    bool activate();

    EventQueue& queue;

private:
    // Nothing sleeps or draws: no developer is created.
    ThreadSleeper sleeper;
    SharedRandomSource random;

public:
    Program program;
    MainWindow* window = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* xit = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* about = nullptr;
    QtStatusBoard* board = nullptr;
};
