/*
 * Checks that the event queue hands out events in the order posted, prefers a queued event to
 * dispatching input, sleeps while it is empty and turns a quit request into an AppTerminate event.
 * The cases share one queue, reading it with waitForNextEvent and draining it with
 * QueuedEvents::take. Where a wait could hang, a single-shot timer posts a marker that ends it,
 * and cleanup stops the timer and empties the queue after each case.
 */
#include "ProgramWindow.h"
#include "QueuedEvents.h"
#include "UiTestMain.h"

#include "ui/Event.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"

#include <QTimer>

#include <functional>

using QuitRequest = std::function<void()>;
Q_DECLARE_METATYPE(QuitRequest)

// The program's event queue and the application's answer to a quit request.
class TestEventQueue : public QObject {
    Q_OBJECT

public:
    explicit TestEventQueue(EventQueue& queue)
        : queue(queue)
    {
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, this, [this] {
            // The marker's address matches no expected source, so the comparison after the wait
            // fails. In the quit case it would read "GadgetAction another object 0".
            this->queue.post({EventKind::GadgetAction, &deadlineMarker, 0});
        });
    }

private slots:
    void cleanup();

    void takesEventsOldestFirst();
    void takesAQueuedEventWithoutDispatching();
    void sleepsUntilAnEventIsPosted();
    void quitRequestBecomesAppTerminate_data();
    void quitRequestBecomesAppTerminate();

private:
    // Posts a marker event should a wait not return in time, so that a
    // broken wait fails the test instead of hanging it.
    void postMarkerAfterDeadline();

    EventQueue& queue;
    QObject first;
    QObject second;
    QObject deadlineMarker;
    QTimer deadline;
};

void TestEventQueue::cleanup()
{
    // Stopped before the draining, so that no marker can follow into the next case.
    deadline.stop();
    QueuedEvents::take(queue);
}

void TestEventQueue::postMarkerAfterDeadline()
{
    deadline.start(5000);
}

void TestEventQueue::takesEventsOldestFirst()
{
    queue.post({EventKind::MenuAction, &first, 3});
    queue.post({EventKind::GadgetAction, &second, 0});
    queue.post({EventKind::WindowClose, &first, 0});

    const Event oldest = queue.waitForNextEvent();
    QCOMPARE(oldest.kind, EventKind::MenuAction);
    QCOMPARE(oldest.source, &first);
    QCOMPARE(oldest.data, 3);
    const Event middle = queue.waitForNextEvent();
    QCOMPARE(middle.kind, EventKind::GadgetAction);
    QCOMPARE(middle.source, &second);
    const Event newest = queue.waitForNextEvent();
    QCOMPARE(newest.kind, EventKind::WindowClose);
    QVERIFY(QueuedEvents::take(queue).empty());
}

void TestEventQueue::takesAQueuedEventWithoutDispatching()
{
    bool dispatched = false;
    // A queued call runs only when Qt dispatches events, so the flag tells whether the wait below
    // did so.
    QMetaObject::invokeMethod(
        &first, [&dispatched] { dispatched = true; }, Qt::QueuedConnection);
    queue.post({EventKind::MenuAction, &second, 1});

    const Event event = queue.waitForNextEvent();
    QCOMPARE(event.source, &second);
    QVERIFY2(!dispatched, "a queued event must be taken before pending input is dispatched");
    // Runs the pending call while the local flag it refers to still exists, and proves that it
    // really was pending.
    QTRY_VERIFY(dispatched);
}

void TestEventQueue::sleepsUntilAnEventIsPosted()
{
    QVERIFY(QueuedEvents::take(queue).empty());
    // The queue is empty at this point, so the wait has to let Qt's timers run for this event to
    // arrive.
    QTimer::singleShot(50, &first, [this] { queue.post({EventKind::MenuAction, &first, 3}); });
    postMarkerAfterDeadline();

    const Event event = queue.waitForNextEvent();
    QCOMPARE(event.source, &first);
    QCOMPARE(event.data, 3);
    QVERIFY(QueuedEvents::take(queue).empty());
}

void TestEventQueue::quitRequestBecomesAppTerminate_data()
{
    QTest::addColumn<QuitRequest>("requestQuit");

    // A sent event is handled before sendEvent returns and may live on the stack. A posted one is
    // handled later, inside the wait, and must be on the heap because Qt deletes it.
    QTest::newRow("QEvent::Quit sent") << QuitRequest([] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
    QTest::newRow("QEvent::Quit posted") << QuitRequest(
        [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); });
}

void TestEventQueue::quitRequestBecomesAppTerminate()
{
    QFETCH(QuitRequest, requestQuit);
    ProgramWindow program(queue);
    // Removes whatever building the window has posted, so the next event is the answer to the quit
    // request.
    program.takeEvents();

    requestQuit();
    postMarkerAfterDeadline();
    const Event event = queue.waitForNextEvent();
    // A source of "none" is a null pointer: the event belongs to no widget.
    QCOMPARE(program.describe(event), QStringLiteral("AppTerminate none 0"));
    QVERIFY(QueuedEvents::take(queue).empty());

    // The application goes on: its window stays and its timers still fire.
    QVERIFY(program.window->isVisible());
    QVERIFY(!QCoreApplication::closingDown());
    bool fired = false;
    // A timer of zero fires only if the event loop still runs.
    QTimer::singleShot(0, &first, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    QVERIFY(program.window->isVisible());
    QCOMPARE(program.takeEvents(), QStringList());
}

int main(int argc, char** argv)
{
    return runUiTest<TestEventQueue>(argc, argv);
}

#include "TestEventQueue.moc"
