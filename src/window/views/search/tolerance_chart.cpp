/*
 * Draws one plot for each measure, with the score at the own place and the best one elsewhere over
 * the swept values. layout works out the ticks, labels, titles and legend in pixels from the
 * stored curves and the font, and both sizeHint and paintEvent take their geometry from it.
 * Nothing of that is kept between calls: setCurves stores the curves and asks for a repaint, which
 * computes the layout anew. Without curves the axes, titles and legend still appear, over the
 * whole contrast range and scores from 0 to 1.
 */
#include "search/tolerance_chart.h"

#include "search/every_measure.h"
#include "search/measure_names.h"
#include "search/tolerance_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace niteiru {

namespace {

constexpr int PlotWidth = 460;
constexpr int PanelHeight = 96;
constexpr int Gap = 6;
constexpr int SampleWidth = 28;
// A panel's scale has at most this many steps between its ticks.
constexpr int MostScaleSteps = 4;

// The measures' colours, told apart in gray too by their lightness.
QColor colourOf(SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        return {0x1f, 0x5f, 0xb4};
    case SearchMeasure::ssd:
        return {0xd9, 0x5f, 0x02};
    case SearchMeasure::zncc:
        break;
    }
    return {0x1b, 0x9e, 0x77};
}

QPen penOf(const QColor& colour, bool own) {
    QPen pen(colour, 2);
    pen.setStyle(own ? Qt::SolidLine : Qt::DashLine);
    // Qt's default square cap would lengthen each dash by half the pen's width at both ends and so
    // narrow the gaps.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A panel's scale: the lowest and highest score in thousandths, and the step
// between its ticks.
struct Scale {
    // The defaults, 0 to 1 in steps of 0.25, serve a panel that has no scores to fit.
    int low = 0;
    int high = 1000;
    int step = 250;
};

// The finest round scale, in at most MostScaleSteps steps, that holds every
// score from `lowest` to `highest`; no finer than half a hundredth, so that
// lines that barely differ are not blown up into a drama.
Scale scaleOf(double lowest, double highest) {
    // Tried from fine to coarse, the first that fits wins. Scores from 0.912 to 0.987 need 16
    // steps of 5, 8 of 10 and 5 of 20, but 25 gives 900 to 1000 in 4 steps, so that is the scale.
    static constexpr int Steps[] = {5, 10, 20, 25, 50, 100, 200, 250, 500};
    // The small allowance keeps rounding noise in the product from pushing a score that is a whole
    // number of thousandths on to the next one.
    const int low = static_cast<int>(std::floor(lowest * 1000.0 + 1e-6));
    const int high = static_cast<int>(std::ceil(highest * 1000.0 - 1e-6));
    for (const int step : Steps) {
        int from = static_cast<int>(std::floor(static_cast<double>(low) / step)) * step;
        int to = static_cast<int>(std::ceil(static_cast<double>(high) / step)) * step;
        // Equal ends would make layout and paintEvent divide by a range of zero. With every score
        // at 1 both ends are 1000, and the scale becomes 995 to 1000.
        if (to == from) {
            // A flat line: a step over it, or under it where it lies at 1.
            if (to + step > 1000) {
                from -= step;
            } else {
                to += step;
            }
        }
        if ((to - from) / step <= MostScaleSteps) {
            return {from, to, step};
        }
    }
    // Scores from -1 to 1 fit the last step, as 2000 / 500 is 4, so only a score outside them
    // leads here.
    return {-1000, 1000, 500};
}

// The ticks of the x axis over the disturbance's whole range: its ends and
// round values between them.
std::vector<double> wholeRangeTicksOf(Disturbance disturbance) {
    switch (disturbance) {
    case Disturbance::contrast:
        return {0.25, 1, 2, 3, 4};
    case Disturbance::rotation:
        return {-180, -135, -90, -45, 0, 45, 90, 135, 180};
    case Disturbance::scale:
        return {0.5, 0.75, 1, 1.25, 1.5, 1.75, 2};
    case Disturbance::brightness:
        return {-64, -48, -32, -16, 0, 16, 32, 48, 64};
    case Disturbance::noise:
        break;
    }
    return {0, 5, 10, 15, 20, 25, 30, 35, 40};
}

// The ticks of the x axis from `low` to `high`: the whole range's that fall
// there, or, for a narrower sweep, round values at the finest of 1, 2 and 5
// times a power of ten that leaves at most ten steps between them.
std::vector<double> xTicksOf(Disturbance disturbance, double low, double high) {
    const std::vector<double> whole = wholeRangeTicksOf(disturbance);
    const DisturbanceRange range = rangeOf(disturbance);
    if (low <= range.least && high >= range.most) {
        return whole;
    }
    const double span = high - low;
    // Starts at a tenth of the span's power of ten, which gives at least ten steps. A sweep from
    // -10 to 10 spans 20 and starts at 1; that makes 20 steps, so the step grows to 2 and the
    // ticks run -10, -8 and so on to 10. Needs `high` above `low`, as the logarithm has no use for
    // a span of zero.
    double step = std::pow(10.0, std::floor(std::log10(span)) - 1.0);
    // Multiplied in turn, these lead from 1 to 2, 5, 10, 20, 50 and 100 times the starting step.
    for (const double factor : {2.0, 2.5, 2.0, 2.0, 2.5, 2.0}) {
        if (span / step <= 10.0) {
            break;
        }
        step *= factor;
    }
    std::vector<double> ticks;
    // The allowances, a billionth of a step, keep a tick that falls on either end of the sweep
    // when the division or the repeated adding is off by a rounding error.
    for (double tick = std::ceil(low / step - 1e-9) * step; tick <= high + step * 1e-9;
         tick += step) {
        // Written as the round value it stands for.
        ticks.push_back(std::round(tick / step) * step);
    }
    return ticks;
}

bool anyMeet(const std::vector<ToleranceChart::Label>& labels) {
    for (std::size_t a = 0; a < labels.size(); ++a) {
        for (std::size_t b = a + 1; b < labels.size(); ++b) {
            // One label of the pair is widened by half a gap on both sides, so labels less than
            // three pixels apart count as meeting too.
            if (labels[a].rect.adjusted(-Gap / 2, 0, Gap / 2, 0).intersects(labels[b].rect)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

ToleranceChart::ToleranceChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toleranceChart"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // The size follows from the font and the constants above, not from the curves, so it can be
    // fixed before there are any.
    setFixedSize(sizeHint());
}

// The panels share their left edge and width, so the first one gives the right edge, and the
// legend stands lowest. QRect's right and bottom are the last pixels inside, hence the added 1.
QSize ToleranceChart::sizeHint() const {
    const Layout shape = layout();
    const QFontMetrics metrics(font());
    // On the right, room for half the last tick's label.
    return {shape.panels.front().plot.right() + 1 + 2 * metrics.height() + Gap,
            shape.legend.back().rect.bottom() + 1 + Gap};
}

void ToleranceChart::setCurves(std::optional<ToleranceCurves> curves) {
    m_curves = std::move(curves);
    update();
}

ToleranceChart::Layout ToleranceChart::layout() const {
    const QFontMetrics metrics(font());
    const std::string separator = m_curves ? m_curves->decimalSeparator : ".";
    Layout layout;
    const Disturbance disturbance = m_curves ? m_curves->sweep.disturbance : Disturbance::contrast;
    const DisturbanceRange range = rangeOf(disturbance);
    layout.xLow = m_curves ? m_curves->sweep.from : range.least;
    layout.xHigh = m_curves ? m_curves->sweep.to : range.most;

    // Room for the widest label any scale writes.
    const int tickLabelWidth = std::max(metrics.horizontalAdvance(QStringLiteral("-0.75")),
                                        metrics.horizontalAdvance(QStringLiteral("0.995")));
    // From the left: a margin, the upright title one line high, the tick labels, and gaps between.
    // All panels use it, so their plots line up over the one x axis whatever scale each has.
    const int left = Gap + metrics.height() + Gap + tickLabelWidth + Gap;
    int top = Gap;
    for (const SearchMeasure measure : EveryMeasure) {
        Panel panel;
        panel.measure = measure;
        const QString title = MeasureNames::whole(measure);
        panel.title = {QRect(left, top, metrics.horizontalAdvance(title), metrics.height()), title};
        panel.plot = QRect(left, top + metrics.height() + Gap / 2, PlotWidth, PanelHeight);
        // Under its lowest tick's label, which stands half a line below it.
        top = panel.plot.bottom() + 1 + metrics.height() / 2 + Gap;

        Scale scale;
        // A result without steps keeps the default scale; the starting values below, highest under
        // lowest, would be no range to fit.
        if (m_curves && !m_curves->result.steps.empty()) {
            // Starting at the opposite ends of -1 to 1 lets the first score replace both.
            double lowest = 1.0;
            double highest = -1.0;
            for (const ToleranceStep& step : m_curves->result.steps) {
                const MeasureTolerance& tolerance = step.of(measure);
                for (const std::optional<double> score :
                     {std::optional<double>(tolerance.ownScore), tolerance.bestElsewhere}) {
                    if (score) {
                        lowest = std::min(lowest, *score);
                        highest = std::max(highest, *score);
                    }
                }
            }
            scale = scaleOf(lowest, highest);
        }
        panel.yLow = scale.low / 1000.0;
        panel.yHigh = scale.high / 1000.0;
        // Finer than a hundredth, the labels need a third decimal.
        const int decimals = scale.step % 10 == 0 ? 2 : 3;
        // Counting in whole thousandths avoids rounding drift, and as both ends are multiples of
        // the step, the last tick lands exactly on the low end.
        for (int tick = scale.high; tick >= scale.low; tick -= scale.step) {
            const double y = tick / 1000.0;
            panel.yTicks.push_back(y);
            const QString text = QString::number(y, 'f', decimals)
                                     .replace(QLatin1Char('.'), QString::fromStdString(separator));
            const int width = metrics.horizontalAdvance(text);
            // The share of the scale below the tick, taken of the plot's height and measured up
            // from its bottom: 950 on a scale of 900 to 1000 is half of 96, 48 pixels up.
            const int at = panel.plot.bottom() -
                           static_cast<int>(std::lround(
                               (tick - scale.low) / static_cast<double>(scale.high - scale.low) *
                               panel.plot.height()));
            panel.yLabels.push_back(
                {QRect(left - Gap - width, at - metrics.height() / 2, width, metrics.height()),
                 text});
        }
        layout.panels.push_back(std::move(panel));
    }

    const QRect& lowest = layout.panels.back().plot;
    const auto xAt = [&](double x) {
        return lowest.left() +
               static_cast<int>(
                   std::lround((x - layout.xLow) / (layout.xHigh - layout.xLow) * lowest.width()));
    };
    // Below the lowest score's label, which stands half a line under the plot.
    const int labelTop = lowest.bottom() + metrics.height() / 2 + Gap;
    // Every other tick left out until no two labels meet.
    const std::vector<double> every = xTicksOf(disturbance, layout.xLow, layout.xHigh);
    // Doubling the stride keeps the first tick and an even spacing. For a whole rotation sweep,
    // stride 2 leaves -180, -90, 0, 90 and 180, and stride 4 leaves -180, 0 and 180.
    for (std::size_t stride = 1; stride <= every.size(); stride *= 2) {
        layout.xTicks.clear();
        layout.xLabels.clear();
        for (std::size_t index = 0; index < every.size(); index += stride) {
            const double x = every[index];
            const QString text = ToleranceTexts::number(x, separator);
            const int width = metrics.horizontalAdvance(text);
            layout.xTicks.push_back(x);
            layout.xLabels.push_back(
                {QRect(xAt(x) - width / 2, labelTop, width, metrics.height()), text});
        }
        if (!anyMeet(layout.xLabels)) {
            break;
        }
    }

    const QString xTitle = ToleranceTexts::axisTitle(disturbance);
    const int xTitleWidth = metrics.horizontalAdvance(xTitle);
    layout.xTitle = {QRect(lowest.center().x() - xTitleWidth / 2, labelTop + metrics.height() + Gap,
                           xTitleWidth, metrics.height()),
                     xTitle};
    // One title upright beside the panels, at the middle one.
    const QString yTitle = tr("Score");
    const int yTitleWidth = metrics.horizontalAdvance(yTitle);
    const QRect& middle = layout.panels[layout.panels.size() / 2].plot;
    // The rect is one line wide and as high as the text is long; paintEvent turns the painter to
    // write along it.
    layout.yTitle = {
        QRect(Gap, middle.center().y() - yTitleWidth / 2, metrics.height(), yTitleWidth), yTitle};

    // The legend: the own place's line and the best elsewhere's, side by side.
    const int y = layout.xTitle.rect.bottom() + 2 * Gap;
    const int columnWidth = lowest.width() / 2;
    // The own place must come first: paintEvent draws the sample of entry 0 solid and the other
    // dashed.
    for (const bool own : {true, false}) {
        const int x = lowest.left() + (own ? 0 : columnWidth);
        const QString text = own ? tr("Own place") : tr("Best elsewhere");
        layout.legendSamples.push_back(QRect(x, y + metrics.height() / 2 - 1, SampleWidth, 2));
        layout.legend.push_back(
            {QRect(x + SampleWidth + Gap, y, metrics.horizontalAdvance(text), metrics.height()),
             text});
    }
    return layout;
}

void ToleranceChart::paintEvent(QPaintEvent* /*event*/) {
    const Layout shape = layout();
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::Text);
    const QColor faint = palette().color(QPalette::Mid);
    const auto xAt = [&](const QRect& plot, double x) {
        return plot.left() + (x - shape.xLow) / (shape.xHigh - shape.xLow) * plot.width();
    };
    // The lowest score falls on the plot's lower edge, one past its last pixel row, and the
    // highest on its top row.
    const auto yAt = [](const Panel& panel, double y) {
        return panel.plot.bottom() + 1 -
               (y - panel.yLow) / (panel.yHigh - panel.yLow) * panel.plot.height();
    };

    for (const Panel& panel : shape.panels) {
        painter.setPen(faint);
        for (const double y : panel.yTicks) {
            painter.drawLine(QPointF(panel.plot.left(), yAt(panel, y)),
                             QPointF(panel.plot.right(), yAt(panel, y)));
        }
        painter.setPen(ink);
        // Drawn after the faint lines, so that the frame covers those along its top and bottom
        // edges.
        painter.drawRect(panel.plot);
        for (const double x : shape.xTicks) {
            painter.drawLine(QPointF(xAt(panel.plot, x), panel.plot.bottom()),
                             QPointF(xAt(panel.plot, x), panel.plot.bottom() + Gap / 2.0));
        }
        for (const Label& label : panel.yLabels) {
            painter.drawText(label.rect, Qt::AlignCenter, label.text);
        }
        painter.setPen(colourOf(panel.measure));
        painter.drawText(panel.title.rect, Qt::AlignLeft | Qt::AlignVCenter, panel.title.text);
        painter.setPen(ink);
    }
    for (const Label& label : shape.xLabels) {
        painter.drawText(label.rect, Qt::AlignCenter, label.text);
    }
    painter.drawText(shape.xTitle.rect, Qt::AlignCenter, shape.xTitle.text);
    painter.save();
    // With the origin at the rect's lower left corner and a quarter turn to the left, the
    // painter's x axis runs up the rect and its y axis to the right. The text's rect therefore
    // swaps width and height.
    painter.translate(shape.yTitle.rect.left(), shape.yTitle.rect.bottom());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, shape.yTitle.rect.height(), shape.yTitle.rect.width()),
                     Qt::AlignCenter, shape.yTitle.text);
    painter.restore();

    for (std::size_t entry = 0; entry < shape.legend.size(); ++entry) {
        painter.setPen(penOf(ink, entry == 0));
        const QRect sample = shape.legendSamples[entry];
        painter.drawLine(QPointF(sample.left(), sample.center().y() + 0.5),
                         QPointF(sample.right() + 1, sample.center().y() + 0.5));
        painter.setPen(ink);
        painter.drawText(shape.legend[entry].rect, Qt::AlignLeft | Qt::AlignVCenter,
                         shape.legend[entry].text);
    }

    // The empty plot is complete by now; only the lines need curves.
    if (!m_curves) {
        return;
    }
    const std::vector<ToleranceStep>& steps = m_curves->result.steps;
    for (const Panel& panel : shape.panels) {
        // Saved for each panel, so that the clip and the antialiasing end with it.
        painter.save();
        // Leaves the frame's left and top lines uncovered and hides the mark of a setting that
        // lies outside the sweep.
        painter.setClipRect(panel.plot.adjusted(1, 1, 0, 0));
        // The setting now.
        painter.setPen(QPen(ink, 1, Qt::DotLine));
        const double now = xAt(panel.plot, m_curves->current);
        painter.drawLine(QPointF(now, panel.plot.top()), QPointF(now, panel.plot.bottom()));

        painter.setRenderHint(QPainter::Antialiasing);
        for (const bool own : {true, false}) {
            QPainterPath path;
            // Whether the last step had a score. A step without one breaks the line: with scores
            // at the first, second, fourth and fifth step, two pieces are drawn and nothing
            // bridges the third.
            bool drawing = false;
            for (const ToleranceStep& step : steps) {
                const MeasureTolerance& tolerance = step.of(panel.measure);
                const std::optional<double> score =
                    own ? std::optional<double>(tolerance.ownScore) : tolerance.bestElsewhere;
                if (!score) {
                    drawing = false;
                    continue;
                }
                const QPointF point(xAt(panel.plot, step.value), yAt(panel, *score));
                if (drawing) {
                    path.lineTo(point);
                } else {
                    path.moveTo(point);
                    drawing = true;
                }
            }
            painter.setPen(penOf(colourOf(panel.measure), own));
            painter.drawPath(path);
        }
        painter.restore();
    }
}

} // namespace niteiru
