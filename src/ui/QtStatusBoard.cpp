#include "ui/QtStatusBoard.h"

#include "ui/ClientArea.h"
#include "ui/EventQueue.h"
#include "ui/MainWindow.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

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
        // Texts of any length are shown whole; Qt's default cuts them at 32767.
        line->setMaxLength(std::numeric_limits<int>::max());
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
    // The focus starts on the button rather than in a text field, whose caret
    // would blink, and so wake the program, for as long as the window is open.
    button->setFocus();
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
    changes.request({BoardChange::Kind::StatusText, position, QString::fromStdU16String(text)});
}

void QtStatusBoard::setButtonText(const std::u16string& text)
{
    changes.request({BoardChange::Kind::ButtonText, 0, QString::fromStdU16String(text)});
}

void QtStatusBoard::disableButton()
{
    changes.request({BoardChange::Kind::DisableButton, 0, {}});
}

void QtStatusBoard::hideButton()
{
    changes.request({BoardChange::Kind::HideButton, 0, {}});
}

void QtStatusBoard::apply(const BoardChange& change)
{
    switch (change.kind) {
    case BoardChange::Kind::StatusText: {
        QLineEdit* line = devStatus[change.position];
        if (line->text() == change.text)
            return;
        line->setText(change.text);
        // A text wider than the line shows its beginning.
        line->setCursorPosition(0);
        return;
    }
    case BoardChange::Kind::ButtonText:
        goHome->setText(change.text);
        return;
    case BoardChange::Kind::DisableButton:
        // A disabled button hands its focus, and a blinking caret, to the
        // next text field; the window keeps no focus widget instead.
        goHome->clearFocus();
        goHome->setEnabled(false);
        return;
    case BoardChange::Kind::HideButton:
        // Likewise when hidden.
        goHome->clearFocus();
        goHome->hide();
        return;
    }
}

bool QtStatusBoard::eventFilter(QObject* watched, QEvent* event)
{
    // Opening a menu, or walking the menu bar by keyboard once a menu is
    // closed with Escape, only borrows the focus; the editing goes on.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            queue.post({EventKind::GadgetLostFocus, watched, 0});
    }
    return QObject::eventFilter(watched, event);
}
