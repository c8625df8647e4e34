#pragma once

#include "search/tolerance_sweep.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace niteiru {

// What the tolerance chart shows: a sweep, its steps and the swept
// disturbance's setting now.
struct ToleranceCurves {
    ToleranceSweep sweep;
    ToleranceSweepResult result;
    double current = 0.0;
    std::string decimalSeparator = ".";
};

// The scores of each measure across a sweep of one disturbance: for each,
// the own place's score (solid) and the best elsewhere (dashed) in the
// measure's colour, so that where a measure loses the place its two lines
// cross; the setting now marked by an upright line, both axes titled, and a
// legend under the plot.
class ToleranceChart : public QWidget {
    Q_OBJECT

public:
    explicit ToleranceChart(QWidget* parent);

    // Shows `curves`, or an empty plot without.
    void setCurves(std::optional<ToleranceCurves> curves);
    [[nodiscard]] const std::optional<ToleranceCurves>& curves() const { return m_curves; }

    // Where the labels stand, which the drawing follows: no two meet.
    struct Label {
        QRect rect;
        QString text;
    };
    struct Layout {
        QRect plot;
        double xLow = 0.0;
        double xHigh = 1.0;
        double yLow = 0.0;
        double yHigh = 1.0;
        std::vector<double> xTicks;
        std::vector<double> yTicks;
        std::vector<Label> xLabels;
        std::vector<Label> yLabels;
        Label xTitle;
        Label yTitle; // its rect before it is turned upright
        std::vector<Label> legend;
        std::vector<QRect> legendSamples;
    };
    [[nodiscard]] Layout layout() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The measure's name in the legend, short.
    [[nodiscard]] static QString shortName(SearchMeasure measure);

    std::optional<ToleranceCurves> m_curves;
};

} // namespace niteiru
