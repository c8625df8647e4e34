#pragma once

#include <QRectF>
#include <QString>

class QFont;
class QPainter;
class QPalette;
class QRect;
class QSize;

namespace niteiru {

// A text that a chart writes and the place it takes. The charts lay out all
// their texts before they draw any, so that each can be kept clear of the
// others, and a caller can see that it is.
struct ChartLabel {
    QString text;
    QRectF place;
};

// A small chart that a tool tip shows under its pictures.
class ToolTipChart {
public:
    virtual ~ToolTipChart() = default;

    // The size it needs with the tool tip's font.
    [[nodiscard]] virtual QSize size(const QFont& font) const = 0;
    // Draws it into `area`, in the tool tip's font and colours.
    virtual void paint(QPainter& painter, const QRect& area, const QPalette& palette) const = 0;
    // What assistive technology reads of it: a name, and its values in words.
    // Both are spoken, so they hold words, commas and full stops, and no
    // symbol that a voice would read out by its name.
    [[nodiscard]] virtual QString name() const = 0;
    [[nodiscard]] virtual QString description() const = 0;
};

} // namespace niteiru
