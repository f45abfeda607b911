/*
 * Builds the program one step at a time, each step using what earlier ones stored: the window
 * takes the title, the menus and board need the window, the button and machine need the board, and
 * the threads need the developers. The event loop then ties the board, the thread handles and
 * endProcess together.
 */
#include "Program.h"

#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"

#include <QMenu>
#include <QPushButton>

Program::Program(EventQueue& queue, Sleeper& sleeper, RandomSource& random, std::function<void(int)> endProcess,
                 OfficeBoard officeBoard)
    : queue(queue)
    , sleeper(sleeper)
    , random(random)
    , endProcess(std::move(endProcess))
    , officeBoard(std::move(officeBoard))
{}

void Program::setApplicationTitle()
{
    Application::setTitle(QStringLiteral("Perkaroo"));
}

void Program::createMainWindow()
{
    AppWindow = MainWindow::create(queue, Application::title(), x, y, width, height);
}

void Program::createMenus()
{
    fileMenu = AppWindow->createMenu(QStringLiteral("&File"), 0);
    xit = AppWindow->createMenuItem(fileMenu, QStringLiteral("E&xit"), 1);
    helpMenu = AppWindow->createMenu(QStringLiteral("&Help"), 2);
    about = AppWindow->createMenuItem(helpMenu, QStringLiteral("&About..."), 3);
    AppWindow->refreshMenus();
}

void Program::createStatusLines()
{
    board = std::make_unique<QtStatusBoard>(*AppWindow, queue);
    board->createStatusLines();
}

void Program::createButton()
{
    board->createButton();
}

void Program::createMachine()
{
    // The office keeps a reference to whatever officeBoard returns, so that object must outlive
    // the workers.
    StatusBoard& boardOfTheOffice = officeBoard ? officeBoard(*board) : *board;
    // Filled only now because OfficeServices holds references, which need the board to exist;
    // createDevelopers() relies on it.
    services.emplace(OfficeServices{boardOfTheOffice, sleeper, random});
    office.createMachine(*services);
}

void Program::createDevelopers()
{
    office.createDevelopers(*services);
}

void Program::startWorkerThreads()
{
    StartWorkerThreads(office, handles);
}

void Program::runEventLoop()
{
    eventLoop().run();
}

EventLoop Program::eventLoop()
{
    // The actions capture this, so the Program must outlive the loop. The button is fetched at
    // once, so createButton() comes first.
    return EventLoop(
        queue, board->button(),
        {.shutDown = [this] { return ShutDown(*board, handles); },
         .showAbout =
             [this] { MessageBox::show(AppWindow, QStringLiteral("Perkaroo only works with coffee!"), false); },
         .endProcess = endProcess});
}
