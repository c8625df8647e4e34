#pragma once

#include "core/geometry.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

namespace niteiru {

// The sender that every event hands to its handler.
using TObject = QObject;

// The states of a list row at the moment it is drawn.
enum TOwnerDrawStateFlag : unsigned {
    odSelected = 0x1,
    odFocused = 0x2,
};
using TOwnerDrawState = unsigned;

// Placement flags of TCanvas::DrawText, with the values of the drawing
// services they come from.
enum TDrawTextFlag : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_SINGLELINE = 0x20,
};

// Background modes of SetBkMode.
enum TBackgroundMode : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

struct TPoint {
    int X = 0;
    int Y = 0;
};

[[nodiscard]] inline QString IntToStr(int value) {
    return QString::number(value);
}

[[nodiscard]] inline QRect toQRect(const TRect& rect) {
    return {rect.Left, rect.Top, rect.width(), rect.height()};
}

[[nodiscard]] inline TRect toTRect(const QRect& rect) {
    return Bounds(rect.x(), rect.y(), rect.width(), rect.height());
}

} // namespace niteiru
