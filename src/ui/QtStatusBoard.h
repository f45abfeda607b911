#pragma once

#include "office/StatusBoard.h"
#include "ui/BoardChange.h"
#include "ui/ChangeQueue.h"

#include <QObject>

#include <array>

class EventQueue;
class MainWindow;
class QLineEdit;
class QPushButton;

// The ten status lines and the end-of-day button in the main window. Every
// change goes through one first-in, first-out queue that hands it to the GUI
// thread, so the caller never waits for the GUI thread and never touches a
// widget.
class QtStatusBoard : public QObject, public StatusBoard {
    Q_OBJECT

public:
    static constexpr int lineCount = 10;

    QtStatusBoard(MainWindow& window, EventQueue& queue);

    void createStatusLines();
    void createButton();

    const std::array<QLineEdit*, lineCount>& statusLines() const;
    QPushButton* button() const;

    void setStatusText(int position, const std::u16string& text) override;
    void setButtonText(const std::u16string& text) override;
    void disableButton() override;
    void hideButton() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const BoardChange& change);

    MainWindow& window;
    EventQueue& queue;
    std::array<QLineEdit*, lineCount> devStatus{};
    QPushButton* goHome = nullptr;
    ChangeQueue changes{[this](const BoardChange& change) { apply(change); }};
};
