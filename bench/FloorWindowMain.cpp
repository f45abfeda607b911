#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

// The least a Qt 6 program with the same window needs: a main window with
// two menus, ten line edits, a button and a status bar, built and then shown
// at 0,0 with the focus on the button. It is the floor of the start-up bench.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Perkaroo"));
    window.menuBar()->setNativeMenuBar(false);
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));
    window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About..."));
    auto* central = new QWidget;
    window.setCentralWidget(central);
    for (int i = 0; i < 10; ++i) {
        auto* line = new QLineEdit(central);
        line->setGeometry(4, 4 + 30 * i, 632, 24);
    }
    auto* button = new QPushButton(QStringLiteral("Go home, guys!"), central);
    button->setGeometry(240, 400, 140, 24);
    window.setStatusBar(new QStatusBar);
    window.resize(640, 455);
    window.move(0, 0);
    window.show();
    button->setFocus();
    return application.exec();
}
