/*
 * Shows a message and waits for its dismissal; the serious flag selects the icon.
 */
#include "ui/MessageBox.h"

#include "ui/Application.h"

#include <QMessageBox>

void MessageBox::show(QWidget* parent, const QString& message, bool serious)
{
    QMessageBox box(serious ? QMessageBox::Critical : QMessageBox::Information, Application::title(), message,
                    QMessageBox::Ok, parent);
    box.exec();
}
