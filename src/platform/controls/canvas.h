#pragma once

#include "bitmap.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <span>

class QPainter;

namespace niteiru {

// Placement flags of TCanvas::DrawText, with the values of the drawing
// services they come from; left and top are the absence of the others.
enum TDrawTextFlag : unsigned {
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_SINGLELINE = 0x20,
};

// Background modes of TCanvas::SetBkMode.
enum TBackgroundMode : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

struct TPoint {
    int X = 0;
    int Y = 0;
};

// A drawing surface with the drawing state that outlives single paints: pen,
// brush, font with its colour and background mode. It draws only while a
// painter is attached; drawing without one throws EOutOfResources, as a canvas
// without a device context would.
class TCanvas {
public:
    struct TPen {
        QColor Color = Qt::black;
    };
    struct TBrush {
        QColor Color = Qt::white;
    };
    struct TFont {
        QFont Font;
        QColor Color = Qt::black;
        // Takes over every attribute of `other`: family, size, style and colour.
        void Assign(const TFont& other) { *this = other; }
    };

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Sets the background mode for text and returns the mode it replaces.
    int SetBkMode(int mode);

    void FillRect(const TRect& rect);
    // The bitmap at (x, y), at its own size, in the colours of its colour table.
    void Draw(int x, int y, const TBitmap& graphic);
    // The width x height block at (sourceX, sourceY) of `source`, placed at (x, y).
    void BitBlt(int x, int y, int width, int height, const TBitmap& source, int sourceX,
                int sourceY);
    // A line from each point to the next in the pen's colour.
    void Polyline(std::span<const TPoint> points);
    // One line of text in the font and its colour, placed in `rect` by `flags`
    // and clipped to it; on the brush's colour when the background mode is OPAQUE.
    void DrawText(const QString& text, const TRect& rect, unsigned flags);
    // The dotted focus frame, drawn by inverting the pixels under it: a dot on
    // every other logical pixel, each as large as a logical pixel on the display.
    void DrawFocusRect(const TRect& rect);

    // Binds the canvas to a painter for the duration of one paint.
    void attach(QPainter& painter);
    void detach();

private:
    QPainter& painter();

    QPainter* m_painter = nullptr;
    int m_bkMode = OPAQUE;
};

// Attaches a canvas to a painter for one scope.
class CanvasBinding {
public:
    CanvasBinding(TCanvas& canvas, QPainter& painter) : m_canvas(canvas) {
        m_canvas.attach(painter);
    }
    ~CanvasBinding() { m_canvas.detach(); }
    CanvasBinding(const CanvasBinding&) = delete;
    CanvasBinding& operator=(const CanvasBinding&) = delete;

private:
    TCanvas& m_canvas;
};

} // namespace niteiru
