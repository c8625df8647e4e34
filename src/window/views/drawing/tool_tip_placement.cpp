#include "drawing/tool_tip_placement.h"

#include "drawing/free_place.h"

#include <algorithm>

namespace niteiru {

namespace {

// How far from the pointer a tool tip opens below it, as the platform's own
// do, and how far it stays when flipped above or left of it.
constexpr QPoint BelowPointer(2, 16);
constexpr int BesidePointer = 4;
// Space between a tool tip and what it opens beside.
constexpr int BesideArea = 8;
// What a tool tip that must leave the pointer's way keeps clear round it.
constexpr int AroundPointer = 8;

// `start` moved into [low, high - length], or to `low` where it cannot fit.
int clampedStart(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

QRect onScreen(QPoint topLeft, QSize size, const QRect& screen) {
    return {clampedStart(topLeft.x(), size.width(), screen.x(), screen.x() + screen.width()),
            clampedStart(topLeft.y(), size.height(), screen.y(), screen.y() + screen.height()),
            size.width(), size.height()};
}

bool coversAny(const QRect& place, const std::vector<QRect>& rects) {
    return std::any_of(rects.begin(), rects.end(),
                       [&](const QRect& rect) { return place.intersects(rect); });
}

// The place nearest to `wish` that covers as little of `avoided` as can be.
// A tool tip has no frame that could grow past what is known of it: it
// keeps no gap round what it avoids, and may stand right beside it.
QRect leastCovering(QSize size, const QRect& screen, std::vector<QRect> avoided, QPoint wish) {
    PlacementRoom room;
    room.screen = screen;
    room.controls = std::move(avoided);
    return {freePlace(size, room, wish), size};
}

} // namespace

QRect toolTipNearPointer(QSize size, QPoint pointer, const QRect& screen,
                         const std::vector<QRect>& keepClear) {
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    const int right = pointer.x() + BelowPointer.x();
    const int left = pointer.x() - BesidePointer - size.width();
    const int below = pointer.y() + BelowPointer.y();
    const int above = pointer.y() - BesidePointer - size.height();
    const int x = right + size.width() > screenRight ? left : right;
    const int y = below + size.height() > screenBottom ? above : below;
    // Flipped, it may leave the screen on the other side: there it is kept
    // on the screen, on the side of the pointer that it went to.
    QRect place = onScreen({x, y}, size, screen);
    if (place.contains(pointer)) {
        // Neither side had room enough along one axis: keep clear of the
        // pointer along the other, on whichever side has more room.
        const bool roomBelow = screenBottom - pointer.y() >= pointer.y() - screen.y();
        place.moveTop(roomBelow ? pointer.y() + 1 : pointer.y() - size.height());
    }
    if (!coversAny(place, keepClear)) {
        return place;
    }
    for (const QPoint corner :
         {QPoint(right, below), QPoint(left, below), QPoint(right, above), QPoint(left, above)}) {
        const QRect side = onScreen(corner, size, screen);
        if (!side.contains(pointer) && !coversAny(side, keepClear)) {
            return side;
        }
    }
    std::vector<QRect> avoided = keepClear;
    avoided.emplace_back(pointer - QPoint(AroundPointer, AroundPointer),
                         QSize(2 * AroundPointer + 1, 2 * AroundPointer + 1));
    return leastCovering(size, screen, std::move(avoided), place.topLeft());
}

QRect toolTipBeside(QSize size, const QRect& area, const QRect& screen,
                    const std::vector<QRect>& keepClear) {
    const int screenRight = screen.x() + screen.width();
    const int right = area.x() + area.width() + BesideArea;
    const int left = area.x() - BesideArea - size.width();
    // With room on neither side it stays on the screen, over the area.
    const QRect place =
        onScreen({right + size.width() > screenRight ? left : right, area.y()}, size, screen);
    if (!coversAny(place, keepClear)) {
        return place;
    }
    for (const int x : {right, left}) {
        const QRect side = onScreen({x, area.y()}, size, screen);
        if (!side.intersects(area) && !coversAny(side, keepClear)) {
            return side;
        }
    }
    std::vector<QRect> avoided = keepClear;
    avoided.push_back(area);
    return leastCovering(size, screen, std::move(avoided), place.topLeft());
}

} // namespace niteiru
