#pragma once

#include "office/StatusBoard.h"

#include <QObject>

#include <array>

class EventQueue;
class MainWindow;
class QLineEdit;
class QPushButton;

// The ten status lines and the end-of-day button in the main window. Changes
// requested on other threads are posted to the GUI thread's queue, one queue
// for every control, so they take effect in the order they were made and the
// caller never waits.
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
    template <typename Change>
    void onGuiThread(Change&& change);

    MainWindow& window;
    EventQueue& queue;
    std::array<QLineEdit*, lineCount> devStatus{};
    QPushButton* goHome = nullptr;
};
