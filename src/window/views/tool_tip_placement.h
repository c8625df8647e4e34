#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace niteiru {

// Where a tool tip of `size` opens for the pointer at `pointer` on a screen
// whose free area is `screen`: below and right of the pointer, as tool tips
// open, flipped above and/or left of it where it would leave the screen, and
// kept wholly on the screen without ever covering the pointer. A tool tip
// larger than the screen keeps its top left corner on it.
[[nodiscard]] QRect toolTipNearPointer(QSize size, QPoint pointer, const QRect& screen);

// Where a tool tip of `size` opens beside `area`: right of it where it fits,
// else left of it, top edges level; moved only as far as the screen's free
// area `screen` needs to hold it wholly.
[[nodiscard]] QRect toolTipBeside(QSize size, const QRect& area, const QRect& screen);

} // namespace niteiru
