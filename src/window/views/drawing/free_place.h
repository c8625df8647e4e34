#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <vector>

namespace niteiru {

// What a window that opens beside the main window must keep clear of, all in
// screen coordinates.
struct PlacementRoom {
    // Where windows may stand: the screen's free area.
    QRect screen;
    // The main window's frame.
    QRect owner;
    // Controls that no window may cover where any place on the screen
    // spares them: the settings that the views follow.
    std::vector<QRect> settings;
    // The main window's other controls, and the program's other windows:
    // covered as little as the screen allows.
    std::vector<QRect> controls;
    std::vector<QRect> windows;
};

// Where a window whose frame is `frame` in size opens: wholly on the screen
// (its top left corner on it when it is larger), over none of the settings
// if any place spares them, then over as little of the other windows, of a
// gap round the settings, of the main window's controls and of the rest of
// the main window as can be, in that order, and among the places that do
// equally well, the nearest to `wish` (beside the main window, say).
// Places beside the main window, its settings and controls, the screen's
// edges and the other windows are tried before the rest of the screen, so
// that windows opened one after another stand side by side or one under the
// other.
[[nodiscard]] QPoint freePlace(QSize frame, const PlacementRoom& room, QPoint wish);

// A window that may take one of several shapes: which of `frames` and
// where, as freePlace judges each; of two that do equally well, the one
// given first. `frames` must not be empty.
struct ShapedPlace {
    std::size_t frame = 0;
    QPoint place;
};
[[nodiscard]] ShapedPlace freePlaceAmong(const std::vector<QSize>& frames,
                                         const PlacementRoom& room, QPoint wish);

// As freePlaceAmong, but the first of `frames` whose place covers none of
// the settings and none of the other windows is taken, however the others
// do: `frames` run from the shape most wished for to the least. Where none
// stands clear, the one that does best. `frames` must not be empty.
[[nodiscard]] ShapedPlace firstClearPlaceAmong(const std::vector<QSize>& frames,
                                               const PlacementRoom& room, QPoint wish);

} // namespace niteiru
