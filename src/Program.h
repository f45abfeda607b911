#pragma once

#include "EventLoop.h"
#include "OfficeStaffing.h"
#include "WorkerThreads.h"
#include "ui/QtStatusBoard.h"

#include <functional>
#include <memory>
#include <optional>

class EventQueue;
class MainWindow;
class QAction;
class QMenu;
class RandomSource;
class Sleeper;

// The program-level objects and the start-up steps that create them, each
// once and in order. Nothing here is destroyed while the program runs: the
// process ends from within the event loop.
class Program {
public:
    static constexpr int x = 0;
    static constexpr int y = 0;
    static constexpr int width = 640;
    static constexpr int height = 480;

    // What the office writes its changes through, given the window's board:
    // the board itself unless a test puts something around it.
    using OfficeBoard = std::function<StatusBoard&(QtStatusBoard&)>;

    // endProcess ends the process with the status given; the program passes
    // an immediate exit.
    Program(EventQueue& queue, Sleeper& sleeper, RandomSource& random, std::function<void(int)> endProcess,
            OfficeBoard officeBoard = {});

    void setApplicationTitle();
    void createMainWindow();
    void createMenus();
    void createStatusLines();
    void createButton();
    void createMachine();
    void createDevelopers();
    void startWorkerThreads();
    [[noreturn]] void runEventLoop();

    // The loop's answer to each event, for the steps above to be driven one
    // event at a time.
    EventLoop eventLoop();

    MainWindow* AppWindow = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* xit = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* about = nullptr;
    std::unique_ptr<QtStatusBoard> board;
    Office office;
    ThreadHandles handles;

private:
    EventQueue& queue;
    Sleeper& sleeper;
    RandomSource& random;
    std::function<void(int)> endProcess;
    OfficeBoard officeBoard;
    std::optional<OfficeServices> services;
};
