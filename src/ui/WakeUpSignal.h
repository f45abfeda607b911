#pragma once

#include <QObject>

class QSocketNotifier;

// Wakes the GUI thread's event wait from any thread. The waking thread only
// writes to an eventfd, so it neither touches Qt nor waits for the GUI
// thread; the GUI thread sees the wake-up as woken().
class WakeUpSignal : public QObject {
    Q_OBJECT

public:
    explicit WakeUpSignal(QObject* parent = nullptr);
    ~WakeUpSignal() override;

    // Safe from any thread; never blocks. Wake-ups not yet seen merge into one.
    void wake();

signals:
    void woken();

private:
    void takeWakeUps();

    int descriptor;
    QSocketNotifier* notifier;
};
