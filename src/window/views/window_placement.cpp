/*
 * Works out a spot for one window next to another from their frames and the owner's screen, then
 * moves it there; with no screen known it stays on the right.
 */
#include "window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace niteiru {

namespace {

// Between the two windows' frames.
constexpr int Gap = 8;

} // namespace

void placeBeside(QWidget& window, const QWidget& owner) {
    const QRect ownerFrame = owner.frameGeometry();
    const QScreen* screen = owner.screen();
    const QRect free = screen != nullptr ? screen->availableGeometry() : QRect();
    QSize size = window.frameGeometry().size();
    if (size == window.size()) {
        // Before the window manager frames it, it is framed as the owner is.
        size += owner.frameGeometry().size() - owner.geometry().size();
    }
    QPoint place(ownerFrame.right() + Gap, ownerFrame.top());
    if (!free.isEmpty()) {
        if (place.x() + size.width() > free.right() + 1) {
            place.setX(ownerFrame.left() - Gap - size.width());
        }
        // QRect's right() is left + width - 1, hence the + 1. The max keeps the bounds in the
        // order std::clamp requires: a window wider than the screen starts at its left edge.
        place.setX(std::clamp(place.x(), free.left(),
                              std::max(free.left(), free.right() + 1 - size.width())));
        place.setY(std::clamp(place.y(), free.top(),
                              std::max(free.top(), free.bottom() + 1 - size.height())));
    }
    window.move(place);
}

} // namespace niteiru
