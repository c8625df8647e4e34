/*
 * Opens a painter on the bitmap's own pixels and attaches it to the bitmap's canvas for as long as
 * the scope lives.
 */
#include "canvas_bitmap.h"

#include "bitmap_image.h"
#include "errors.h"

namespace niteiru {

BitmapCanvasScope::BitmapCanvasScope(CanvasBitmap& target)
    : m_canvas(target.Canvas()), m_pixels(writableImageView(target.bitmap())) {
    if (m_pixels.isNull() || !m_painter.begin(&m_pixels)) {
        throw EOutOfResources("Canvas does not allow drawing");
    }
    m_canvas.attach(m_painter);
}

BitmapCanvasScope::~BitmapCanvasScope() {
    // Detached first, so that the canvas never holds a painter that has ended.
    m_canvas.detach();
    m_painter.end();
}

} // namespace niteiru
