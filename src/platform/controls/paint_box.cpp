/*
 * Lends a canvas to the OnPaint handler for the length of one paint event.
 */
#include "paint_box.h"

#include <QPainter>

namespace niteiru {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

std::vector<EventSlot> TPaintBox::events() {
    return {{"OnPaint", &OnPaint}};
}

void TPaintBox::setControlStyle(unsigned style) {
    m_controlStyle = style;
    setAttribute(Qt::WA_OpaquePaintEvent, (style & csOpaque) != 0);
}

void TPaintBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Set for each paint, so a font chosen by the last handler does not linger.
    m_canvas.Font.Font = font();
    const CanvasBinding binding(m_canvas, painter);
    raiseEvent(OnPaint, this);
}

} // namespace niteiru
