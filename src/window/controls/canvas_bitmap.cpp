/*
 * Lends the bitmap's canvas a painter on the bitmap's own pixels for as long as the scope lives.
 */
#include "window/controls/canvas_bitmap.h"

#include "core/graphics/errors.h"
#include "window/controls/bitmap_image.h"

namespace niteiru {

BitmapCanvasScope::BitmapCanvasScope(CanvasBitmap& target)
    : m_canvas(target.Canvas()), m_pixels(writableImageView(target.bitmap())) {
    if (m_pixels.isNull() || !m_painter.begin(&m_pixels)) {
        throw EOutOfResources("Canvas does not allow drawing");
    }
    m_canvas.attach(m_painter);
}

BitmapCanvasScope::~BitmapCanvasScope() {
    // The canvas lets go of the painter before it ends, so it never holds a finished one.
    m_canvas.detach();
    m_painter.end();
}

} // namespace niteiru
