#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a control was created and how large the client area was then. When
// the client area changes size, the control keeps its size and its centre
// keeps its proportional place.
struct LayoutRecord {
    LayoutRecord(const QRect& creationRect, const QSize& creationClientSize);

    // The control's top-left corner for a client area of the given size, in
    // 32-bit integer arithmetic with every division truncating toward zero.
    QPoint placedAt(const QSize& clientSize) const;

    QRect creationRect;
    QSize creationClientSize;
};
