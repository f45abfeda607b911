/*
 * Calls MessageBox::show twice for each data row and checks what a ModalBoxAnswerer reports about
 * the box. Qt Test runs init before and cleanup after each row, so a row starts with its own
 * ProgramWindow on the shared event queue. The rows pair the serious flag with the icon it must
 * produce.
 */
#include "ModalBoxAnswerer.h"
#include "ProgramWindow.h"
#include "UiTestMain.h"

#include "ui/MainWindow.h"
#include "ui/MessageBox.h"

#include <memory>

// The modal box that About... shows: titled with the application title, the
// message as given, one OK button, and the same box every time.
class TestMessageBox : public QObject {
    Q_OBJECT

public:
    explicit TestMessageBox(EventQueue& queue)
        : queue(queue)
    {}

private slots:
    void init();
    void cleanup();

    void showsMessageWithOneOkButton_data();
    void showsMessageWithOneOkButton();

private:
    EventQueue& queue;
    std::unique_ptr<ProgramWindow> program;
};

void TestMessageBox::init()
{
    program = std::make_unique<ProgramWindow>(queue);
    // Drops what start-up left in the queue, so the empty list expected at the end speaks only of
    // the box.
    program->takeEvents();
}

void TestMessageBox::cleanup()
{
    program.reset();
}

void TestMessageBox::showsMessageWithOneOkButton_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("serious");
    QTest::addColumn<int>("icon");

    QTest::newRow("About") << QStringLiteral("Perkaroo only works with coffee!") << false
                           << int(QMessageBox::Information);
    QTest::newRow("serious") << QStringLiteral("No coffee left") << true << int(QMessageBox::Critical);
}

void TestMessageBox::showsMessageWithOneOkButton()
{
    QFETCH(QString, message);
    QFETCH(bool, serious);
    QFETCH(int, icon);

    for (int time = 1; time <= 2; ++time) {
        // Must exist before show, which does not return until the modal box is dismissed. A new
        // one for each pass keeps the first record from satisfying the second check.
        ModalBoxAnswerer answerer;
        MessageBox::show(program->window, message, serious);
        const ModalBoxAnswerer::Seen& seen = answerer.seen();
        QVERIFY2(seen.shown, qPrintable(QStringLiteral("the box was shown, time %1").arg(time)));
        QVERIFY(seen.modal);
        QCOMPARE(seen.parent, program->window);
        QCOMPARE(seen.title, QStringLiteral("Perkaroo"));
        QCOMPARE(seen.text, message);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(seen.dismissedWithOk);
        QVERIFY(!seen.timedOut);
    }
    // Closing the box must neither hide its parent window nor post an event.
    QVERIFY(program->window->isVisible());
    QCOMPARE(program->takeEvents(), QStringList());
}

int main(int argc, char** argv)
{
    return runUiTest<TestMessageBox>(argc, argv);
}

#include "TestMessageBox.moc"
