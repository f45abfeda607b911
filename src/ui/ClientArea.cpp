/*
 * Keeps child controls in proportional places by consulting their creation records on every
 * resize.
 */
#include "ui/ClientArea.h"

#include <QResizeEvent>

ClientArea::ClientArea(QWidget* parent)
    : QWidget(parent)
{}

void ClientArea::addControl(QWidget* control, const QRect& rect)
{
    control->setParent(this);
    control->setGeometry(rect);
    // The area's size at this moment becomes the base for later moves.
    controls.emplace_back(control, LayoutRecord(rect, size()));
    control->show();
}

void ClientArea::resizeEvent(QResizeEvent* event)
{
    for (auto& [control, record] : controls)
        control->move(record.placedAt(event->size()));
    QWidget::resizeEvent(event);
}
