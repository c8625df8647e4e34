#include "canvas.h"

#include "bitmap_image.h"
#include "errors.h"
#include "qt_geometry.h"

#include <QPainter>
#include <QPolygon>
#include <QRect>

namespace niteiru {

namespace {

Qt::Alignment alignmentOf(unsigned flags) {
    Qt::Alignment alignment;
    if (flags & DT_CENTER) {
        alignment |= Qt::AlignHCenter;
    } else if (flags & DT_RIGHT) {
        alignment |= Qt::AlignRight;
    } else {
        alignment |= Qt::AlignLeft;
    }
    if (flags & DT_VCENTER) {
        alignment |= Qt::AlignVCenter;
    } else {
        alignment |= Qt::AlignTop;
    }
    return alignment;
}

} // namespace

int TCanvas::SetBkMode(int mode) {
    const int previous = m_bkMode;
    m_bkMode = mode;
    return previous;
}

void TCanvas::attach(QPainter& painter) {
    m_painter = &painter;
}

void TCanvas::detach() {
    m_painter = nullptr;
}

QPainter& TCanvas::painter() {
    if (m_painter == nullptr) {
        throw EOutOfResources("Canvas does not allow drawing");
    }
    return *m_painter;
}

void TCanvas::FillRect(const TRect& rect) {
    painter().fillRect(toQRect(rect), Brush.Color);
}

void TCanvas::Draw(int x, int y, const TBitmap& graphic) {
    BitBlt(x, y, graphic.Width(), graphic.Height(), graphic, 0, 0);
}

void TCanvas::BitBlt(int x, int y, int width, int height, const TBitmap& source, int sourceX,
                     int sourceY) {
    QPainter& target = painter();
    const QImage image = constImageView(source);
    if (image.isNull() || width <= 0 || height <= 0) {
        return;
    }
    const QRect sourceRect = QRect(sourceX, sourceY, width, height).intersected(image.rect());
    if (sourceRect.isEmpty()) {
        return;
    }
    // On a dense display the painter scales by its device pixel ratio; without
    // smooth transformation that is nearest neighbour, so pixels stay crisp.
    const QRect targetRect(x + sourceRect.x() - sourceX, y + sourceRect.y() - sourceY,
                           sourceRect.width(), sourceRect.height());
    target.save();
    target.setRenderHint(QPainter::SmoothPixmapTransform, false);
    target.setCompositionMode(QPainter::CompositionMode_Source);
    target.drawImage(targetRect, image, sourceRect);
    target.restore();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    QPainter& target = painter();
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& point : points) {
        polygon.append(QPoint(point.X, point.Y));
    }
    target.save();
    target.setRenderHint(QPainter::Antialiasing, false);
    target.setPen(QPen(Pen.Color, 0));
    target.drawPolyline(polygon);
    target.restore();
}

void TCanvas::DrawText(const QString& text, const TRect& rect, unsigned flags) {
    QPainter& target = painter();
    const QRect area = toQRect(rect);
    const Qt::Alignment alignment = alignmentOf(flags);
    const int textFlags = static_cast<int>(alignment) | Qt::TextSingleLine;
    target.save();
    target.setClipRect(area, Qt::IntersectClip);
    target.setFont(Font.Font);
    if (m_bkMode == OPAQUE) {
        target.fillRect(target.boundingRect(area, textFlags, text).intersected(area), Brush.Color);
    }
    target.setPen(Font.Color);
    target.drawText(area, textFlags, text);
    target.restore();
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    QPainter& target = painter();
    const QRect area = toQRect(rect);
    if (area.isEmpty()) {
        return;
    }
    target.save();
    target.setRenderHint(QPainter::Antialiasing, false);
    target.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every other pixel along the edge, inverted: drawing the frame twice
    // removes it again. Each dot is a filled logical pixel rather than a point
    // of a one-device-pixel pen, so on a scaled display the frame grows with
    // the row it sits on instead of thinning to scattered device pixels.
    const auto invert = [&target](int x, int y) { target.fillRect(QRect(x, y, 1, 1), Qt::white); };
    for (int x = area.left(); x <= area.right(); x += 2) {
        invert(x, area.top());
        invert(x, area.bottom());
    }
    for (int y = area.top() + 2; y < area.bottom(); y += 2) {
        invert(area.left(), y);
        invert(area.right(), y);
    }
    target.restore();
}

} // namespace niteiru
