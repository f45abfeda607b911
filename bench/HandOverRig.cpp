/*
 * Lets a driver thread make changes and observe when they reach the lines, while the constructing
 * thread serves the event queue. Work for the GUI thread travels as queued calls to guiContext,
 * and text changes come back as time stamps and counters. The constructor records its own thread
 * as the GUI thread, so the rig must be built there.
 */
#include "HandOverRig.h"

#include "BenchClock.h"

#include "ui/Event.h"
#include "ui/EventQueue.h"
#include "ui/QtStatusBoard.h"

#include <QLineEdit>
#include <QMetaObject>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

HandOverRig::HandOverRig(MainWindow& window, QtStatusBoard& board, EventQueue& queue, int recordedArrivals)
    : window(window)
    , board(board)
    , queue(queue)
    , probe(getpid())
    , guiThread(gettid())
    , arrivals(static_cast<std::size_t>(recordedArrivals))
{
    for (QLineEdit* line : board.statusLines()) {
        QObject::connect(line, &QLineEdit::textChanged, &guiContext, [this] {
            if (recording.load(std::memory_order_relaxed)) {
                const int index = arrivalCount.load(std::memory_order_relaxed);
                if (index < static_cast<int>(arrivals.size()))
                    arrivals[static_cast<std::size_t>(index)] = BenchClock::now();
                // Stored after the time stamp with release order, so a driver that sees the new
                // count also sees the stamp. Arrivals beyond the vector's size are counted but not
                // kept.
                arrivalCount.store(index + 1, std::memory_order_release);
            }
            changedCount.fetch_add(1, std::memory_order_release);
            if (afterTextChange)
                afterTextChange();
        });
    }
}

std::u16string HandOverRig::workingText(int serial)
{
    // Serial 1000 leaves 5 after division by 199, which gives 6 ml and one '#'; serial 198 gives
    // 199 ml and twenty.
    const int millilitres = 1 + serial % 199;
    const std::string text = "Mirrowen is happily working. Coffee left: " + std::string(millilitres / 10 + 1, '#')
                             + " ( " + std::to_string(millilitres) + " ml). #" + std::to_string(serial);
    return {text.begin(), text.end()};
}

void HandOverRig::run(const std::function<void()>& driver)
{
    std::thread driving([this, &driver] {
        driverThread = gettid();
        driver();
        // Posted by way of the GUI thread, so calls the driver queued earlier run before the loop
        // sees the end.
        onGuiThread([this] { queue.post({EventKind::AppTerminate}); });
    });
    // The GUI thread does what the program's event loop does between events:
    // it sleeps in the event queue, applying handed-over changes meanwhile.
    while (queue.waitForNextEvent().kind != EventKind::AppTerminate) {
    }
    driving.join();
}

void HandOverRig::onGuiThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(&guiContext, std::move(work), Qt::QueuedConnection);
}

bool HandOverRig::waitFor(const std::atomic<bool>& flag, const char* what, bool fatal) const
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!flag.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "hand-over bench: expected %s within 30 s\n", what);
            if (fatal)
                std::_Exit(1);
            return false;
        }
        std::this_thread::sleep_for(100us);
    }
    return true;
}

bool HandOverRig::waitForArrival(int before)
{
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (arrivalCount.load(std::memory_order_acquire) == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50us);
    // Checked again because the arrival may land between the loop's last look at the count and its
    // look at the clock.
    if (arrivalCount.load(std::memory_order_acquire) != before)
        return true;
    ++lateSamples;
    return false;
}

void HandOverRig::waitUntilAsleep(pid_t thread)
{
    // Gives up after 100 tries, at least 20 ms of sleeping, so returning does not prove that the
    // thread sleeps.
    for (int attempt = 0; attempt < 100 && probe.state(thread) != 'S'; ++attempt) {
        ++asleepRetries;
        std::this_thread::sleep_for(200us);
    }
}

void HandOverRig::spacedPause(int fromMicroseconds, int toMicroseconds)
{
    // A small linear congruential step spreads the pauses.
    jitterState = jitterState * 1103515245u + 12345u;
    const int span = toMicroseconds - fromMicroseconds;
    // The remainder includes both ends of the range. From the initial state 1, a pause of 1500 to
    // 2500 draws 16838, whose remainder by 1001 is 822, and sleeps 2322 µs.
    std::this_thread::sleep_for(std::chrono::microseconds(fromMicroseconds + (jitterState >> 16) % (span + 1)));
}
