#pragma once

#include "ui/QtStatusBoard.h"

#include <QStringList>

#include <memory>

class EventQueue;
class MainWindow;
class QAction;
class QLineEdit;
class QMenu;
class QObject;
class QPushButton;
struct Event;

// The main window, its menus and the status board, built in the order and
// with the arguments that the program uses at start-up.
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
    MainWindow* window = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* xit = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* about = nullptr;
    std::unique_ptr<QtStatusBoard> board;
};
