/*
 * Draws word-wrapped text itself, with lines one font pixel size apart, and leaves unwrapped text
 * to QLabel.
 */
#include "label.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>

namespace niteiru {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::paintEvent(QPaintEvent* event) {
    if (!wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    // Taken from QFontInfo because font().pixelSize() is -1 when the size was set in points.
    const int pitch = QFontInfo(font()).pixelSize();
    int top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        // At a pixel size of 13 the lines start at 0, 13 and 26, whatever line spacing the font
        // itself asks for.
        line.setPosition(QPointF(0, top));
        top += pitch;
    }
    layout.endLayout();

    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, QPointF(0, 0));
}

} // namespace niteiru
