/*
 * Polls from a timer, which keeps firing while a message box runs its own event loop and blocks
 * the test. The first poll that finds a box copies its properties; later polls wait for
 * readyToDismiss or the deadline, then close it. The deadline counts from construction, not from
 * the box's appearance.
 */
#include "ModalBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

ModalBoxAnswerer::ModalBoxAnswerer(std::function<bool()> readyToDismiss, int deadlineMs)
    : readyToDismiss(std::move(readyToDismiss))
    , deadlineMs(deadlineMs)
{
    connect(&timer, &QTimer::timeout, this, &ModalBoxAnswerer::poll);
    timer.start(10);
    clock.start();
}

const ModalBoxAnswerer::Seen& ModalBoxAnswerer::seen() const
{
    return observed;
}

void ModalBoxAnswerer::poll()
{
    // The cast gives null both when nothing is modal and when the modal widget is not a message
    // box.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    const bool pastDeadline = clock.elapsed() > deadlineMs;
    if (!box) {
        observed.timedOut = pastDeadline;
        if (pastDeadline)
            timer.stop();
        return;
    }
    if (!observed.shown) {
        observed.shown = true;
        observed.modal = box->isModal();
        observed.parent = box->parentWidget();
        observed.title = box->windowTitle();
        observed.text = box->text();
        observed.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            observed.buttons << button->text();
    }
    if (!readyToDismiss() && !pastDeadline)
        return;
    observed.timedOut = pastDeadline;
    // Polling ends before the click, so one answerer closes one box.
    timer.stop();
    QPushButton* ok = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QLatin1String("OK"))
            ok = qobject_cast<QPushButton*>(button);
    // Without an OK button the box is rejected and dismissedWithOk stays false, which a test can
    // tell apart.
    if (ok) {
        observed.dismissedWithOk = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    } else
        box->reject();
}
