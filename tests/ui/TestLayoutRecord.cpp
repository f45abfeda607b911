/*
 * Checks LayoutRecord with a table of creation rectangle, client size at creation, client size now
 * and the expected top-left corner. Each row makes one record and asks it once for a position, so
 * rows do not depend on each other. No window is involved, only arithmetic.
 */
#include "ui/LayoutRecord.h"

#include <QTest>

// The re-placing rule: a control keeps its size and its centre keeps its
// proportional place, in integer arithmetic truncating toward zero.
class TestLayoutRecord : public QObject {
    Q_OBJECT

private slots:
    void placesControlByItsCreationRecord_data();
    void placesControlByItsCreationRecord();
};

void TestLayoutRecord::placesControlByItsCreationRecord_data()
{
    QTest::addColumn<QRect>("creationRect");
    QTest::addColumn<QSize>("creationClient");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("expected");

    // For each axis the result is now * (start + size / 2) / created - size / 2. First line,
    // grown: 800 * (4 + 316) / 640 - 316 = 84 across, and 600 * (4 + 12) / 440 = 21, less 12 = 9
    // down.
    const QSize created(640, 440);
    const QRect firstLine(4, 4, 632, 24);
    const QRect lastLine(4, 274, 632, 24);
    const QRect button(240, 400, 140, 24);

    QTest::newRow("first line, grown") << firstLine << created << QSize(800, 600) << QPoint(84, 9);
    QTest::newRow("last line, grown") << lastLine << created << QSize(800, 600) << QPoint(84, 378);
    QTest::newRow("button, grown") << button << created << QSize(800, 600) << QPoint(317, 549);
    // A control wider than the client gets a negative left edge, because its size is kept: 400 *
    // 320 / 640 - 316 = -116.
    QTest::newRow("first line, shrunk") << firstLine << created << QSize(400, 300) << QPoint(-116, -2);
    QTest::newRow("last line, shrunk") << lastLine << created << QSize(400, 300) << QPoint(-116, 183);
    QTest::newRow("button, shrunk") << button << created << QSize(400, 300) << QPoint(123, 268);
    // At the creation size the scaling cancels out, so the control has to return to exactly where
    // it was.
    QTest::newRow("first line, back") << firstLine << created << created << firstLine.topLeft();
    QTest::newRow("last line, back") << lastLine << created << created << lastLine.topLeft();
    QTest::newRow("button, back") << button << created << created << button.topLeft();
    QTest::newRow("line at width 600") << firstLine << created << QSize(600, 440) << QPoint(-16, 4);

    // Odd sizes are halved with truncation: 141 / 2 = 70 and 25 / 2 = 12.
    QTest::newRow("odd size") << QRect(240, 400, 141, 25) << created << QSize(801, 601) << QPoint(317, 550);
    // 801 * -96 / 640 is -120.15: truncation toward zero gives -120, not -121.
    QTest::newRow("negative centre") << QRect(-101, 0, 10, 2) << created << QSize(801, 440) << QPoint(-125, 0);

    // A client size below 1 counts as 1, at creation and afterwards.
    QTest::newRow("created at zero size") << firstLine << QSize(0, 0) << QSize(2, 3) << QPoint(324, 36);
    // Both creation sides count as 1, so the centre (320, 16) is multiplied by 2 and 3: 640 - 316
    // = 324 and 48 - 12 = 36.
    QTest::newRow("created at negative size") << firstLine << QSize(-5, -1) << QSize(2, 3) << QPoint(324, 36);
    // With 1 for the client size both scaled centres truncate to 0, leaving minus half the
    // control's size: -316 and -12.
    QTest::newRow("zero size now") << firstLine << created << QSize(0, 0) << QPoint(-316, -12);
    QTest::newRow("negative size now") << firstLine << created << QSize(-640, -440) << QPoint(-316, -12);
}

void TestLayoutRecord::placesControlByItsCreationRecord()
{
    QFETCH(QRect, creationRect);
    QFETCH(QSize, creationClient);
    QFETCH(QSize, client);
    QFETCH(QPoint, expected);

    const LayoutRecord record(creationRect, creationClient);
    QCOMPARE(record.placedAt(client), expected);
}

// The test needs no application object, so this main creates none.
QTEST_APPLESS_MAIN(TestLayoutRecord)
#include "TestLayoutRecord.moc"
