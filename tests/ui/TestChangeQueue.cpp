/*
 * Checks that changes requested on worker threads reach the GUI thread complete and in order,
 * either when its event loop runs or when it requests a change itself. The queue under test calls
 * back into the fixture, which records each change as a string in applied and each status text
 * under its line in shownOnLine. The cases compare these records with what was requested, and init
 * empties them before each case.
 */
#include "ui/ChangeQueue.h"

#include <QCoreApplication>
#include <QTest>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using Kind = BoardChange::Kind;

// Sizes shownOnLine as well, so the position of a status text must lie in 0 to 9.
constexpr int lineCount = 10;

QString stepText(int line, int step)
{
    return QStringLiteral("Developer %1, step %2").arg(line).arg(step);
}

QString describe(const BoardChange& change)
{
    switch (change.kind) {
    case Kind::StatusText:
        return QStringLiteral("line %1: %2").arg(change.position).arg(change.text);
    case Kind::ButtonText:
        return QStringLiteral("button: %1").arg(change.text);
    case Kind::DisableButton:
        return QStringLiteral("disable");
    case Kind::HideButton:
        return QStringLiteral("hide");
    }
    return QStringLiteral("unknown kind");
}

} // namespace

// Lets the vector travel through a QVariant as a test data column.
Q_DECLARE_METATYPE(std::vector<BoardChange>)

// The queue that hands the board's changes from the workers to the GUI
// thread, with a recorder of the changes applied in place of the widgets.
class TestChangeQueue : public QObject {
    Q_OBJECT

private slots:
    void init();

    void batchMadeWhileTheGuiThreadIsHeldIsAppliedWhole_data();
    void batchMadeWhileTheGuiThreadIsHeldIsAppliedWhole();
    void guiThreadChangeFollowsPendingWorkerChanges();
    void workersInterleavedWithTheGuiThreadLoseNothing();

private:
    // Makes the changes on a thread of its own and returns once it has made
    // them all; the GUI thread applies nothing meanwhile.
    void requestFromWorker(const std::vector<BoardChange>& changes);

    QStringList applied;
    std::array<QStringList, lineCount> shownOnLine;
    // Declared after the two records, so it is destroyed before them and its callback cannot
    // outlive what it writes to. The callback takes no lock, which relies on the queue running it
    // on the GUI thread.
    ChangeQueue queue{[this](const BoardChange& change) {
        applied << describe(change);
        if (change.kind == Kind::StatusText)
            shownOnLine[change.position] << change.text;
    }};
};

void TestChangeQueue::init()
{
    // Leftovers of an earlier case are applied first and then cleared; in the opposite order they
    // would end up in this case's record.
    QCoreApplication::processEvents();
    applied.clear();
    for (QStringList& texts : shownOnLine)
        texts.clear();
}

void TestChangeQueue::requestFromWorker(const std::vector<BoardChange>& changes)
{
    // The immediate join lets the lambda hold changes by reference, and it blocks the GUI thread's
    // event loop for the whole batch.
    std::thread([this, &changes] {
        for (const BoardChange& change : changes)
            queue.request(change);
    }).join();
}

void TestChangeQueue::batchMadeWhileTheGuiThreadIsHeldIsAppliedWhole_data()
{
    QTest::addColumn<std::vector<BoardChange>>("changes");

    std::vector<BoardChange> oneLine;
    for (int step = 0; step < 500; ++step)
        oneLine.push_back({Kind::StatusText, 3, stepText(3, step)});
    QTest::newRow("500 texts for one line") << oneLine;

    // Two equal changes must arrive as two; a queue that merged duplicates would leave one entry.
    QTest::newRow("one text, then the same text again")
        << std::vector<BoardChange>{{Kind::StatusText, 3, stepText(3, 0)}, {Kind::StatusText, 3, stepText(3, 0)}};
    // Mixes the kinds so that a queue sorting or grouping by kind would fail. The button changes
    // carry an unused position 0.
    QTest::newRow("the end of the day") << std::vector<BoardChange>{
        {Kind::StatusText, 0, stepText(0, 0)},
        {Kind::ButtonText, 0, QStringLiteral("Office is closing!")},
        {Kind::DisableButton, 0, {}},
        {Kind::StatusText, 0, stepText(0, 1)},
        {Kind::StatusText, 9, stepText(9, 0)},
        {Kind::HideButton, 0, {}},
        {Kind::StatusText, 0, QStringLiteral("")},
        {Kind::ButtonText, 0, QStringLiteral("after")}};
}

void TestChangeQueue::batchMadeWhileTheGuiThreadIsHeldIsAppliedWhole()
{
    QFETCH(std::vector<BoardChange>, changes);
    QStringList expected;
    for (const BoardChange& change : changes)
        expected << describe(change);

    requestFromWorker(changes);
    QVERIFY2(applied.isEmpty(), "nothing is applied before the GUI thread runs its event loop");

    QTRY_COMPARE_WITH_TIMEOUT(applied.size(), expected.size(), 5000);
    QCOMPARE(applied, expected);
    // One more round of events would reveal a change applied twice.
    QCoreApplication::processEvents();
    QCOMPARE(applied, expected);
}

void TestChangeQueue::guiThreadChangeFollowsPendingWorkerChanges()
{
    requestFromWorker({{Kind::StatusText, 0, QStringLiteral("from the worker")}, {Kind::HideButton, 0, {}}});

    // No event loop runs between this request and the comparison, so the request itself must apply
    // the two waiting changes before its own.
    queue.request({Kind::StatusText, 0, QStringLiteral("from the GUI thread")});
    const QStringList expected{QStringLiteral("line 0: from the worker"), QStringLiteral("hide"),
                               QStringLiteral("line 0: from the GUI thread")};
    QCOMPARE(applied, expected);
    QCoreApplication::processEvents();
    QCOMPARE(applied, expected);
}

void TestChangeQueue::workersInterleavedWithTheGuiThreadLoseNothing()
{
    constexpr int steps = 2000;
    std::atomic<int> workersDone{0};
    std::vector<std::thread> workers;
    for (int line = 0; line < lineCount; ++line)
        workers.emplace_back([this, line, &workersDone] {
            for (int step = 0; step < steps; ++step)
                queue.request({Kind::StatusText, line, stepText(line, step)});
            // Counted after the last request, so ten means that everything has been requested, not
            // yet that it has been applied.
            ++workersDone;
        });
    // The GUI thread applies batches and makes changes of its own while the
    // workers still make theirs.
    int guiChanges = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The macro evaluates this lambda again and again and runs the event loop in between.
            // Each evaluation makes one more change, and guiChanges keeps the number for the final
            // sum.
            queue.request({Kind::ButtonText, 0, QString::number(guiChanges++)});
            return workersDone == lineCount;
        }(),
        10000);
    for (std::thread& worker : workers)
        worker.join();

    for (int line = 0; line < lineCount; ++line) {
        // Changes may still be waiting when the workers have ended, hence the wait for each line's
        // full count.
        QTRY_COMPARE_WITH_TIMEOUT(shownOnLine[line].size(), steps, 5000);
        for (int step = 0; step < steps; ++step)
            QCOMPARE(shownOnLine[line][step], stepText(line, step));
    }
    // With 7 button changes, for example, the sum is 10 * 2000 + 7 = 20007.
    QCOMPARE(applied.count(), lineCount * steps + guiChanges);
}

QTEST_GUILESS_MAIN(TestChangeQueue)

#include "TestChangeQueue.moc"
