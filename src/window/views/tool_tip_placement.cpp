#include "tool_tip_placement.h"

#include <algorithm>

namespace niteiru {

namespace {

// How far from the pointer a tool tip opens below it, as the platform's own
// do, and how far it stays when flipped above or left of it.
constexpr QPoint BelowPointer(2, 16);
constexpr int BesidePointer = 4;
// Space between a tool tip and what it opens beside.
constexpr int BesideArea = 8;

// `start` moved into [low, high - length], or to `low` where it cannot fit.
int clampedStart(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

} // namespace

QRect toolTipNearPointer(QSize size, QPoint pointer, const QRect& screen) {
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    int x = pointer.x() + BelowPointer.x();
    if (x + size.width() > screenRight) {
        x = pointer.x() - BesidePointer - size.width();
    }
    int y = pointer.y() + BelowPointer.y();
    if (y + size.height() > screenBottom) {
        y = pointer.y() - BesidePointer - size.height();
    }
    // Flipped, it may leave the screen on the other side: there it is kept
    // on the screen, on the side of the pointer that it went to.
    QRect place(clampedStart(x, size.width(), screen.x(), screenRight),
                clampedStart(y, size.height(), screen.y(), screenBottom), size.width(),
                size.height());
    if (place.contains(pointer)) {
        // Neither side had room enough along one axis: keep clear of the
        // pointer along the other, on whichever side has more room.
        const bool roomBelow = screenBottom - pointer.y() >= pointer.y() - screen.y();
        place.moveTop(roomBelow ? pointer.y() + 1 : pointer.y() - size.height());
    }
    return place;
}

QRect toolTipBeside(QSize size, const QRect& area, const QRect& screen) {
    const int screenRight = screen.x() + screen.width();
    int x = area.x() + area.width() + BesideArea;
    if (x + size.width() > screenRight) {
        x = area.x() - BesideArea - size.width();
    }
    // With room on neither side it stays on the screen, over the area.
    x = clampedStart(x, size.width(), screen.x(), screenRight);
    const int y = clampedStart(area.y(), size.height(), screen.y(), screen.y() + screen.height());
    return {x, y, size.width(), size.height()};
}

} // namespace niteiru
