#pragma once

#include <QString>

class QFont;
class QPainter;
class QPalette;
class QRect;
class QSize;

namespace niteiru {

// A small chart that a tool tip shows under its pictures.
class ToolTipChart {
public:
    virtual ~ToolTipChart() = default;

    // The size it needs with the tool tip's font.
    [[nodiscard]] virtual QSize size(const QFont& font) const = 0;
    // Draws it into `area`, in the tool tip's font and colours.
    virtual void paint(QPainter& painter, const QRect& area, const QPalette& palette) const = 0;
    // What assistive technology reads of it: a name, and its values in words.
    [[nodiscard]] virtual QString name() const = 0;
    [[nodiscard]] virtual QString description() const = 0;
};

} // namespace niteiru
