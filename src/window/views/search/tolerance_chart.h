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

// The scores of each measure across a sweep of one disturbance, a panel a
// measure on the scale its scores need, one under the other on one x axis:
// the own place's score (solid) and the best elsewhere (dashed) in the
// measure's colour, so that where a measure loses the place its two lines
// cross, however close to 1 they lie; the setting now marked by an upright
// line, the axes titled, and a legend under the panels.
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
    // A measure's panel: its scores from yLow at the bottom to yHigh.
    struct Panel {
        SearchMeasure measure = SearchMeasure::sad;
        QRect plot;
        double yLow = 0.0;
        double yHigh = 1.0;
        std::vector<double> yTicks;
        std::vector<Label> yLabels;
        Label title; // the measure's name, over its panel
    };
    struct Layout {
        std::vector<Panel> panels; // one a measure, top to bottom
        double xLow = 0.0;
        double xHigh = 1.0;
        std::vector<double> xTicks;
        std::vector<Label> xLabels; // under the lowest panel
        Label xTitle;
        Label yTitle;              // its rect before it is turned upright
        std::vector<Label> legend; // the own place, the best elsewhere
        std::vector<QRect> legendSamples;
    };
    [[nodiscard]] Layout layout() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ToleranceCurves> m_curves;
};

} // namespace niteiru
