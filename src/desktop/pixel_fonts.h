#pragma once

#include <QWidget>

namespace niteiru {

// Gives every font that `root` or one of its descendants sets of its own a
// size in pixels: the point size it has on a display of `designPixelsPerInch`.
// A font in points grows with the font DPI that a user sets (QT_FONT_DPI,
// Xft.dpi), while a layout's places and sizes stay pixels; in pixels the texts
// keep the character height that the layout was measured with.
void setFontsInPixels(QWidget& root, int designPixelsPerInch);

} // namespace niteiru
