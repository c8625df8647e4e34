#pragma once

#include "core/bitmap.h"
#include "vcl_types.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <span>

class QPainter;

namespace niteiru {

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
    [[nodiscard]] int bkMode() const { return m_bkMode; }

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
    // The dotted focus frame, drawn by inverting the pixels under it.
    void DrawFocusRect(const TRect& rect);

    // Binds the canvas to a painter for the duration of one paint.
    void attach(QPainter& painter);
    void detach();
    [[nodiscard]] bool isAttached() const { return m_painter != nullptr; }

private:
    QPainter& painter();

    QPainter* m_painter = nullptr;
    int m_bkMode = OPAQUE;
};

// Attaches a canvas to a painter for one scope.
class TCanvasBinding {
public:
    TCanvasBinding(TCanvas& canvas, QPainter& painter) : m_canvas(canvas) {
        m_canvas.attach(painter);
    }
    ~TCanvasBinding() { m_canvas.detach(); }
    TCanvasBinding(const TCanvasBinding&) = delete;
    TCanvasBinding& operator=(const TCanvasBinding&) = delete;

private:
    TCanvas& m_canvas;
};

} // namespace niteiru
