#pragma once

#include "geometry.h"

#include <QRect>

namespace niteiru {

// The same rectangle in Qt's terms: a TRect's right and bottom edges lie
// outside it, a QRect's inside.
[[nodiscard]] inline QRect toQRect(const TRect& rect) {
    return {rect.Left, rect.Top, rect.width(), rect.height()};
}

} // namespace niteiru
