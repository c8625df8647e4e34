/*
 * Converts point sizes to pixel sizes through a widget tree, the root first and then the
 * descendants with a font of their own.
 */
#include "pixel_fonts.h"

#include <QFont>

#include <cmath>

namespace niteiru {

namespace {

constexpr double PointsPerInch = 72.0;

void setFontInPixels(QWidget& widget, int designPixelsPerInch) {
    QFont font = widget.font();
    // A font already sized in pixels reports -1 here, so it keeps its size.
    if (font.pointSizeF() <= 0) {
        return;
    }
    // 9 points at 96 pixels per inch: 9 * 96 / 72 = 12 pixels.
    font.setPixelSize(
        static_cast<int>(std::lround(font.pointSizeF() * designPixelsPerInch / PointsPerInch)));
    widget.setFont(font);
}

} // namespace

void setFontsInPixels(QWidget& root, int designPixelsPerInch) {
    setFontInPixels(root, designPixelsPerInch);
    for (QWidget* child : root.findChildren<QWidget*>()) {
        // The others inherit their font, already in pixels, from their parent.
        if (child->testAttribute(Qt::WA_SetFont)) {
            setFontInPixels(*child, designPixelsPerInch);
        }
    }
}

} // namespace niteiru
