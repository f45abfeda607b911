#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the next modal message box from inside the box's own event loop: it
// polls for the box, notes what the box shows and, once the test is ready,
// clicks its OK button. A box still open at the deadline is dismissed all the
// same, so a broken case fails instead of hanging.
class ModalBoxAnswerer : public QObject {
    Q_OBJECT

public:
    struct Seen {
        bool shown = false;
        bool modal = false;
        QWidget* parent = nullptr;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        bool dismissedWithOk = false;
        bool timedOut = false;
    };

    explicit ModalBoxAnswerer(
        std::function<bool()> readyToDismiss = [] { return true; }, int deadlineMs = 10000);

    const Seen& seen() const;

private:
    void poll();

    std::function<bool()> readyToDismiss;
    int deadlineMs;
    QTimer timer;
    QElapsedTimer clock;
    Seen observed;
};
