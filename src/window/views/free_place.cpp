#include "free_place.h"

#include <QMargins>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

namespace niteiru {

namespace {

// Between a window's frame and what it stands beside.
constexpr int Gap = 8;
// How finely the rest of the screen is tried.
constexpr int Step = 8;

std::int64_t areaOf(const QRect& rect) {
    return rect.isEmpty() ? 0 : std::int64_t{rect.width()} * rect.height();
}

std::int64_t covered(const QRect& window, const std::vector<QRect>& rects) {
    std::int64_t area = 0;
    for (const QRect& rect : rects) {
        area += areaOf(window.intersected(rect));
    }
    return area;
}

// Where along one side a window of `length` may start: beside each edge
// that is given, at both ends of the free span, and every Step between.
std::vector<int> startsAlong(int first, int last, int length, const std::vector<int>& edges) {
    // The latest start that keeps the window within the span, or the first
    // when it is longer.
    const int latest = std::max(first, last + 1 - length);
    std::vector<int> starts{first, latest};
    for (const int edge : edges) {
        starts.push_back(std::clamp(edge, first, latest));
    }
    for (int start = first; start < latest; start += Step) {
        starts.push_back(start);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

} // namespace

QPoint freePlace(QSize frame, const PlacementRoom& room, QPoint wish) {
    const QRect& screen = room.screen;
    if (screen.isEmpty()) {
        return wish;
    }
    std::vector<int> xs{room.owner.right() + 1 + Gap, room.owner.left() - Gap - frame.width(),
                        room.owner.left(), room.owner.right() + 1 - frame.width(), wish.x()};
    std::vector<int> ys{room.owner.bottom() + 1 + Gap, room.owner.top() - Gap - frame.height(),
                        room.owner.top(), room.owner.bottom() + 1 - frame.height(), wish.y()};
    for (const QRect& other : room.windows) {
        xs.insert(xs.end(),
                  {other.right() + 1 + Gap, other.left() - Gap - frame.width(), other.left()});
        ys.insert(ys.end(),
                  {other.bottom() + 1 + Gap, other.top() - Gap - frame.height(), other.top()});
    }
    const std::vector<int> lefts = startsAlong(screen.left(), screen.right(), frame.width(), xs);
    const std::vector<int> tops = startsAlong(screen.top(), screen.bottom(), frame.height(), ys);

    // Settings covered, other windows covered, controls covered, the rest of
    // the main window covered, then how far from the wish: the least of
    // each, in that order.
    using Cost = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    // The gap around a window is kept clear of the others too.
    const QMargins gap(Gap, Gap, Gap, Gap);
    const std::vector<QRect> owner{room.owner.marginsAdded(gap)};
    std::vector<QRect> windows;
    for (const QRect& other : room.windows) {
        windows.push_back(other.marginsAdded(gap));
    }
    Cost best{std::numeric_limits<std::int64_t>::max(), 0, 0, 0, 0};
    QPoint place = wish;
    for (const int top : tops) {
        for (const int left : lefts) {
            const QRect window(QPoint(left, top), frame);
            const std::int64_t dx = left - wish.x();
            const std::int64_t dy = top - wish.y();
            const Cost cost{covered(window, room.settings), covered(window, windows),
                            covered(window, room.controls), covered(window, owner),
                            dx * dx + dy * dy};
            if (cost < best) {
                best = cost;
                place = window.topLeft();
            }
        }
    }
    return place;
}

} // namespace niteiru
