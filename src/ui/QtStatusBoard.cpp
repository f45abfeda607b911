#include "ui/QtStatusBoard.h"

#include "ui/ClientArea.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

namespace {

void setBlackText(QWidget* control, QPalette::ColorRole role)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Active, role, Qt::black);
    palette.setColor(QPalette::Inactive, role, Qt::black);
    control->setPalette(palette);
}

} // namespace

QtStatusBoard::QtStatusBoard(MainWindow& window, EventQueue& queue)
    : window(window)
    , queue(queue)
{}

void QtStatusBoard::createStatusLines()
{
    for (int i = 0; i < lineCount; ++i) {
        const int width = window.clientWidth() - 8;
        auto* line = new QLineEdit;
        setBlackText(line, QPalette::Text);
        window.clientArea()->addControl(line, QRect(4, 4 + 30 * i, width, 24));
        connect(line, &QLineEdit::textEdited, this, [this, line] { queue.post({EventKind::GadgetAction, line, 0}); });
        line->installEventFilter(this);
        devStatus[i] = line;
    }
}

void QtStatusBoard::createButton()
{
    auto* button = new QPushButton(QStringLiteral("Go home, guys!"));
    setBlackText(button, QPalette::ButtonText);
    window.clientArea()->addControl(button, QRect(240, 400, 140, 24));
    window.setDefaultButton(button);
    connect(button, &QPushButton::clicked, this, [this, button] { queue.post({EventKind::GadgetAction, button, 0}); });
    goHome = button;
}

const std::array<QLineEdit*, QtStatusBoard::lineCount>& QtStatusBoard::statusLines() const
{
    return devStatus;
}

QPushButton* QtStatusBoard::button() const
{
    return goHome;
}

void QtStatusBoard::setStatusText(int position, const std::u16string& text)
{
    onGuiThread([line = devStatus[position], text = QString::fromStdU16String(text)] {
        if (line->text() == text)
            return;
        line->setText(text);
        // A text wider than the line shows its beginning.
        line->setCursorPosition(0);
    });
}

void QtStatusBoard::setButtonText(const std::u16string& text)
{
    onGuiThread([button = goHome, text = QString::fromStdU16String(text)] { button->setText(text); });
}

void QtStatusBoard::disableButton()
{
    onGuiThread([button = goHome] { button->setEnabled(false); });
}

void QtStatusBoard::hideButton()
{
    onGuiThread([button = goHome] { button->hide(); });
}

// Qt's posted events for one receiver are delivered first in, first out, so
// every change from every thread keeps its place in one order. A change made
// on the GUI thread itself takes effect at once, after those still waiting.
template <typename Change>
void QtStatusBoard::onGuiThread(Change&& change)
{
    if (QThread::currentThread() == thread()) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        change();
    } else
        QMetaObject::invokeMethod(this, std::forward<Change>(change), Qt::QueuedConnection);
}

bool QtStatusBoard::eventFilter(QObject* watched, QEvent* event)
{
    // Opening a menu only borrows the focus; the editing goes on.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        queue.post({EventKind::GadgetLostFocus, watched, 0});
    return QObject::eventFilter(watched, event);
}
