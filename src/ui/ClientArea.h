#pragma once

#include "ui/LayoutRecord.h"

#include <QWidget>

#include <utility>
#include <vector>

// The window's client area. It sets no layout: each control keeps the record
// of its creation and is placed anew whenever the area changes size.
class ClientArea : public QWidget {
    Q_OBJECT

public:
    explicit ClientArea(QWidget* parent = nullptr);

    // Places a new child control at the rectangle and records it.
    void addControl(QWidget* control, const QRect& rect);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<std::pair<QWidget*, LayoutRecord>> controls;
};
