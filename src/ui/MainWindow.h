#pragma once

#include <QMainWindow>

class ClientArea;
class EventQueue;
class QAction;
class QMenu;
class QPushButton;

// The program's main window: menu bar, client area and an empty status strip.
// The close box and the menu items report events instead of acting, and
// Return presses the window's default button.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window with its content (menu bar, client area and status
    // strip) width by height in size and the window manager's frame around it
    // at x, y of the screen's usable area, and returns it shown, in front and
    // active.
    static MainWindow* create(EventQueue& queue, const QString& title, int x, int y, int width, int height);

    // A top-level menu at the right end of the menu bar. Every "&" is removed
    // from the text, so the menus get no access keys; they get no shortcuts.
    QMenu* createMenu(const QString& text, int tag);
    // An item at the end of the menu's list; choosing it posts a MenuAction
    // with the tag as its data.
    QAction* createMenuItem(QMenu* menu, const QString& text, int tag);
    void refreshMenus();

    ClientArea* clientArea() const;
    int clientWidth() const;

    void setDefaultButton(QPushButton* button);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit MainWindow(EventQueue& queue);
    void placeFrameAt(int x, int y, int width, int height);

    EventQueue& queue;
    ClientArea* client;
    QPushButton* defaultButton = nullptr;
};
