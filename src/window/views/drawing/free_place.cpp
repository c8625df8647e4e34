#include "drawing/free_place.h"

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

// Settings covered, other windows and the gap round them covered, the gap
// round the settings covered, controls covered, the rest of the main window
// covered, then how far from the wish: the least of each, in that order.
using Cost =
    std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

struct Judged {
    Cost cost;
    QPoint place;
};

Judged bestPlace(QSize frame, const PlacementRoom& room, QPoint wish) {
    const QRect& screen = room.screen;
    std::vector<int> xs{wish.x()};
    std::vector<int> ys{wish.y()};
    // Beside a rectangle, `apart` from it, or level with its edges.
    const auto besideOf = [&](const QRect& rect, int apart) {
        xs.insert(xs.end(), {rect.right() + 1 + apart, rect.left() - apart - frame.width(),
                             rect.left(), rect.right() + 1 - frame.width()});
        ys.insert(ys.end(), {rect.bottom() + 1 + apart, rect.top() - apart - frame.height(),
                             rect.top(), rect.bottom() + 1 - frame.height()});
    };
    besideOf(room.owner, Gap);
    for (const QRect& other : room.windows) {
        besideOf(other, Gap);
    }
    for (const QRect& rect : room.settings) {
        besideOf(rect, Gap);
    }
    for (const QRect& rect : room.controls) {
        besideOf(rect, 0);
    }
    const std::vector<int> lefts = startsAlong(screen.left(), screen.right(), frame.width(), xs);
    const std::vector<int> tops = startsAlong(screen.top(), screen.bottom(), frame.height(), ys);

    // The gap around a window or a setting is kept clear too where it can
    // be: a frame that the window manager makes larger than was known stays
    // off them.
    const QMargins gap(Gap, Gap, Gap, Gap);
    const std::vector<QRect> owner{room.owner.marginsAdded(gap)};
    std::vector<QRect> windows;
    for (const QRect& other : room.windows) {
        windows.push_back(other.marginsAdded(gap));
    }
    std::vector<QRect> aroundSettings;
    for (const QRect& setting : room.settings) {
        aroundSettings.push_back(setting.marginsAdded(gap));
    }
    Judged best{{std::numeric_limits<std::int64_t>::max(), 0, 0, 0, 0, 0}, wish};
    for (const int top : tops) {
        for (const int left : lefts) {
            const QRect window(QPoint(left, top), frame);
            const std::int64_t dx = left - wish.x();
            const std::int64_t dy = top - wish.y();
            const std::int64_t settings = covered(window, room.settings);
            const Cost cost{settings,
                            covered(window, windows),
                            covered(window, aroundSettings) - settings,
                            covered(window, room.controls),
                            covered(window, owner),
                            dx * dx + dy * dy};
            if (cost < best.cost) {
                best = {cost, window.topLeft()};
            }
        }
    }
    return best;
}

} // namespace

QPoint freePlace(QSize frame, const PlacementRoom& room, QPoint wish) {
    if (room.screen.isEmpty()) {
        return wish;
    }
    return bestPlace(frame, room, wish).place;
}

ShapedPlace freePlaceAmong(const std::vector<QSize>& frames, const PlacementRoom& room,
                           QPoint wish) {
    if (room.screen.isEmpty() || frames.size() < 2) {
        return {0, freePlace(frames.empty() ? QSize() : frames.front(), room, wish)};
    }
    ShapedPlace chosen;
    Cost least{std::numeric_limits<std::int64_t>::max(), 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Judged judged = bestPlace(frames[i], room, wish);
        if (judged.cost < least) {
            least = judged.cost;
            chosen = {i, judged.place};
        }
    }
    return chosen;
}

ShapedPlace firstClearPlaceAmong(const std::vector<QSize>& frames, const PlacementRoom& room,
                                 QPoint wish) {
    if (room.screen.isEmpty() || frames.size() < 2) {
        return freePlaceAmong(frames, room, wish);
    }
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const Judged judged = bestPlace(frames[i], room, wish);
        if (std::get<0>(judged.cost) == 0 && std::get<1>(judged.cost) == 0) {
            return {i, judged.place};
        }
    }
    return freePlaceAmong(frames, room, wish);
}

} // namespace niteiru
