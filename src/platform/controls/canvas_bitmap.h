#pragma once

#include "bitmap.h"
#include "canvas.h"

#include <QImage>
#include <QPainter>

namespace niteiru {

// A bitmap in the display's own format together with the canvas that draws on
// it; the canvas keeps its pen, font and background mode between drawings.
class CanvasBitmap {
public:
    [[nodiscard]] TBitmap& bitmap() { return m_bitmap; }
    [[nodiscard]] const TBitmap& bitmap() const { return m_bitmap; }

    [[nodiscard]] int Width() const { return m_bitmap.Width(); }
    [[nodiscard]] int Height() const { return m_bitmap.Height(); }
    void setWidth(int width) { m_bitmap.setWidth(width); }
    void setHeight(int height) { m_bitmap.setHeight(height); }

    [[nodiscard]] TCanvas& Canvas() { return m_canvas; }

private:
    TBitmap m_bitmap;
    TCanvas m_canvas;
};

// The canvas of a CanvasBitmap bound to the bitmap's own pixels for one scope:
// the bitmap gets a private copy of shared content first, and whatever the
// canvas draws lands in this bitmap alone.
class BitmapCanvasScope {
public:
    explicit BitmapCanvasScope(CanvasBitmap& target);
    ~BitmapCanvasScope();
    BitmapCanvasScope(const BitmapCanvasScope&) = delete;
    BitmapCanvasScope& operator=(const BitmapCanvasScope&) = delete;

private:
    TCanvas& m_canvas;
    QImage m_pixels;
    QPainter m_painter;
};

} // namespace niteiru
