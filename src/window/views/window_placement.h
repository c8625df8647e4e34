#pragma once

class QWidget;

namespace niteiru {

// Moves the tool window `window` beside `owner`'s window: on its right where
// it fits, else on its left, top edges level, and as near as the screen lets
// it otherwise, so that it is never off the screen, whichever corner the
// owner is in.
void placeBeside(QWidget& window, const QWidget& owner);

} // namespace niteiru
