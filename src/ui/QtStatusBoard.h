#pragma once

#include "office/StatusBoard.h"
#include "ui/WakeUpSignal.h"

#include <QObject>
#include <QString>

#include <array>
#include <mutex>
#include <vector>

class EventQueue;
class MainWindow;
class QLineEdit;
class QPushButton;

// The ten status lines and the end-of-day button in the main window. Changes
// requested on other threads wait in one first-in, first-out queue, guarded by
// pendingMutex, until the GUI thread applies them; the caller never waits for
// the GUI thread and never calls into Qt.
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
    struct Change {
        enum class Kind { StatusText, ButtonText, DisableButton, HideButton };
        Kind kind;
        int position;
        QString text;
    };

    void request(Change change);
    void applyPendingChanges();
    void apply(const Change& change);

    MainWindow& window;
    EventQueue& queue;
    std::array<QLineEdit*, lineCount> devStatus{};
    QPushButton* goHome = nullptr;

    WakeUpSignal guiThreadWakeUp;
    std::mutex pendingMutex;
    std::vector<Change> pending;
    bool wakeUpSent = false;
};
