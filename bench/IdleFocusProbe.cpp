/*
 * Plays the end of the day on the GUI thread, notes where the focus goes, then counts context
 * switches twice: with that focus and after clearing it. The driver thread runs measure() and
 * waits on stepDone after each posted step, so it reads the results only once they are written. It
 * leaves the button hidden and the focus cleared, which matters to anything measured afterwards.
 */
#include "IdleFocusProbe.h"

#include "HandOverRig.h"
#include "Report.h"

#include "office/Developer.h"
#include "ui/MainWindow.h"
#include "ui/QtStatusBoard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::string describe(const QWidget* widget, const QtStatusBoard& board)
{
    // Qt reports a null focus widget when nothing in the application has the focus, so null is an
    // ordinary result here.
    if (!widget)
        return "no widget";
    for (int i = 0; i < QtStatusBoard::lineCount; ++i) {
        if (widget == board.statusLines()[i])
            return "status line " + std::to_string(i);
    }
    if (widget == board.button())
        return "the end-of-day button";
    return widget->metaObject()->className();
}

} // namespace

IdleFocusProbe::IdleFocusProbe(HandOverRig& rig)
    : rig(rig)
{}

void IdleFocusProbe::measure()
{
    stepDone = false;
    rig.onGuiThread([this] {
        QtStatusBoard& board = rig.board;
        windowActive = QApplication::activeWindow() == &rig.window;
        // Turned into text at once, since the steps below may move the focus and each stage needs
        // its own record.
        focusAtStart = describe(QApplication::focusWidget(), board);
        // What the end-of-day button does to the board, on the GUI thread.
        Developer::SignalEOB(board);
        focusAfterSignal = describe(QApplication::focusWidget(), board);
        // What the last cup's return does once the workers have gone.
        board.hideButton();
        focusAfterHide = describe(QApplication::focusWidget(), board);
        cursorFlashTime = QApplication::cursorFlashTime();
        stepDone = true;
    });
    rig.waitFor(stepDone, "the GUI thread to end the day");

    // The list is taken once, so both counts cover the same threads. The driver is left out
    // because its own sleeps and probes would add switches.
    for (const ProcessProbe::Thread& thread : rig.probe.threads()) {
        if (thread.id != rig.guiThread && thread.id != rig.driverThread) {
            others.push_back(thread);
            otherThreadNames += (otherThreadNames.empty() ? "" : ", ") + thread.name;
        }
    }
    countWakeUps(guiWakeUpsFocused, otherWakeUpsFocused);

    stepDone = false;
    rig.onGuiThread([this] {
        // The day may have ended with no focus at all, in which case there is nothing to clear.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        stepDone = true;
    });
    rig.waitFor(stepDone, "the GUI thread to clear the focus");
    countWakeUps(guiWakeUpsCleared, otherWakeUpsCleared);
}

void IdleFocusProbe::countWakeUps(std::int64_t& gui, std::int64_t& other) const
{
    std::this_thread::sleep_for(500ms);
    // The counters are running totals, so only the difference belongs to the window: 1200 before
    // and 1212 after means 12 switches. Both readings take the GUI thread first, which keeps the
    // two spans about equally long.
    const std::int64_t guiBefore = rig.probe.switches(rig.guiThread).total();
    const std::int64_t otherBefore = wakeUpsOfOtherThreads();
    std::this_thread::sleep_for(3s);
    gui = rig.probe.switches(rig.guiThread).total() - guiBefore;
    other = wakeUpsOfOtherThreads() - otherBefore;
}

std::int64_t IdleFocusProbe::wakeUpsOfOtherThreads() const
{
    std::int64_t total = 0;
    for (const ProcessProbe::Thread& thread : others)
        total += rig.probe.switches(thread.id).total();
    return total;
}

void IdleFocusProbe::report() const
{
    Report::heading("4a. Focus at the end of the day, in-process (the cause of the idle wake-ups in figure 4)");
    Report::note(std::string("window active: ") + (windowActive ? "yes" : "no") + "; focus at start: " + focusAtStart);
    Report::note("focus after Developer::SignalEOB (relabels and disables the button): " + focusAfterSignal);
    Report::note("focus after QtStatusBoard::hideButton: " + focusAfterHide);
    // The flash time covers a full on-and-off cycle, hence the half: 1000 ms means a toggle every
    // 500 ms, about six in the 3 s window.
    Report::note("QApplication::cursorFlashTime: " + std::to_string(cursorFlashTime)
                 + " ms, so a focused line edit toggles its caret every " + std::to_string(cursorFlashTime / 2)
                 + " ms");
    Report::note("context switches in 3 s with that focus: GUI thread " + std::to_string(guiWakeUpsFocused)
                 + ", other threads (" + otherThreadNames + ") " + std::to_string(otherWakeUpsFocused));
    Report::note("context switches in 3 s after clearFocus() on it: GUI thread " + std::to_string(guiWakeUpsCleared)
                 + ", other threads " + std::to_string(otherWakeUpsCleared));
}
