#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace niteiru {

// Where a tool tip of `size` opens for the pointer at `pointer` on a screen
// whose free area is `screen`: below and right of the pointer, as tool tips
// open, flipped above and/or left of it where it would leave the screen, and
// kept wholly on the screen without ever covering the pointer. A tool tip
// larger than the screen keeps its top left corner on it.
//
// Where that would cover any of `keepClear` (the controls that the pointer
// may be on its way to), it opens on another side of the pointer that covers
// none of them, in the order right and below, left and below, right and
// above, left and above; where no side does, at the nearest place on the
// screen that covers as little of them and of the pointer as can be.
[[nodiscard]] QRect toolTipNearPointer(QSize size, QPoint pointer, const QRect& screen,
                                       const std::vector<QRect>& keepClear = {});

// Where a tool tip of `size` opens beside `area`: right of it where it fits,
// else left of it, top edges level; moved only as far as the screen's free
// area `screen` needs to hold it wholly. Where that would cover any of
// `keepClear`, on the other side if that covers none of them, else at the
// nearest place that covers as little of them and of `area` as can be.
[[nodiscard]] QRect toolTipBeside(QSize size, const QRect& area, const QRect& screen,
                                  const std::vector<QRect>& keepClear = {});

} // namespace niteiru
