#pragma once

#include "drawing/score_scale.h"
#include "drawing/tool_tip_chart.h"

#include <QCoreApplication>
#include <QRect>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace niteiru {

// The score map's legend, beside the picture where it hides no tile: a title,
// the map's colour scale as a bar from its lowest score to its highest, a
// tick at the mark, and the scores at the bar's ends and at the mark.
class ScoreMapLegend : public QWidget {
    Q_OBJECT

public:
    // Where each part goes in a legend of `size` in `font`.
    struct Layout {
        QRect bar;
        // The bar's column of the mark; -1 where the scale does not take it in.
        int markColumn = -1;
        std::vector<ChartLabel> labels;
    };
    [[nodiscard]] static Layout layout(const QFont& font, QSize size, const ScoreScale& scale,
                                       const std::string& decimalSeparator);

    // Hidden until it has a scale; lets the pointer through.
    ScoreMapLegend(QWidget& owner, const QRect& area);

    // The scale it shows from now on; nothing hides it.
    void setScale(std::optional<ScoreScale> scale, std::string decimalSeparator);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ScoreScale> m_scale;
    std::string m_decimalSeparator;
};

} // namespace niteiru
