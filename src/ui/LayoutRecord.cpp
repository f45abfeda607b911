/*
 * Scales the position of a control's centre with the client area, each axis on its own.
 */
#include "ui/LayoutRecord.h"

#include <algorithm>
#include <cstdint>

namespace {

// The creation size becomes a divisor, so it must not be zero.
std::int32_t atLeastOne(int value)
{
    return std::max(value, 1);
}

std::int32_t placedEdge(std::int32_t size, std::int32_t start0, std::int32_t extent0, std::int32_t size0)
{
    // Start 240, extent 140 and a size growing from 400 to 800 give 800 * 310 / 400 - 70 = 550.
    return size * (start0 + extent0 / 2) / size0 - extent0 / 2;
}

} // namespace

LayoutRecord::LayoutRecord(const QRect& creationRect, const QSize& creationClientSize)
    : creationRect(creationRect)
    , creationClientSize(atLeastOne(creationClientSize.width()), atLeastOne(creationClientSize.height()))
{}

QPoint LayoutRecord::placedAt(const QSize& clientSize) const
{
    return {
        placedEdge(atLeastOne(clientSize.width()), creationRect.x(), creationRect.width(), creationClientSize.width()),
        placedEdge(atLeastOne(clientSize.height()), creationRect.y(), creationRect.height(),
                   creationClientSize.height())};
}
