#include "search/tolerance_chart.h"

#include "search/every_measure.h"
#include "search/tolerance_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace niteiru {

namespace {

constexpr int PlotWidth = 460;
constexpr int PlotHeight = 220;
constexpr int Gap = 6;
constexpr int SampleWidth = 28;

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

QPen penOf(SearchMeasure measure, bool own) {
    QPen pen(colourOf(measure), 2);
    pen.setStyle(own ? Qt::SolidLine : Qt::DashLine);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The ticks of the x axis: the ends of the disturbance's range and round
// values between them.
std::vector<double> xTicksOf(Disturbance disturbance) {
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

bool anyMeet(const std::vector<ToleranceChart::Label>& labels) {
    for (std::size_t a = 0; a < labels.size(); ++a) {
        for (std::size_t b = a + 1; b < labels.size(); ++b) {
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
    setFixedSize(sizeHint());
}

QSize ToleranceChart::sizeHint() const {
    const QFontMetrics metrics(font());
    const int legendRows = 3;
    return {PlotWidth + metrics.horizontalAdvance(QStringLiteral("-0.75")) + 3 * metrics.height() +
                4 * Gap,
            PlotHeight + 4 * metrics.height() + 5 * Gap + legendRows * (metrics.height() + Gap)};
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
    layout.xLow = range.least;
    layout.xHigh = range.most;
    double lowest = 0.0;
    if (m_curves) {
        for (const ToleranceStep& step : m_curves->result.steps) {
            for (const SearchMeasure measure : EveryMeasure) {
                lowest = std::min(lowest, step.of(measure).ownScore);
                lowest = std::min(lowest, step.of(measure).bestElsewhere.value_or(0.0));
            }
        }
    }
    // In quarters, at least 0 … 1, and -1 … 1 at most as a correlation goes.
    layout.yLow = std::max(-1.0, std::floor(lowest * 4.0) / 4.0);
    layout.yHigh = 1.0;
    const double yStep = layout.yHigh - layout.yLow > 1.0 ? 0.5 : 0.25;
    for (double y = layout.yHigh; y >= layout.yLow - 1e-9; y -= yStep) {
        layout.yTicks.push_back(y);
    }

    const int tickLabelWidth = metrics.horizontalAdvance(QStringLiteral("-0.75"));
    const int left = Gap + metrics.height() + Gap + tickLabelWidth + Gap;
    const int top = Gap + metrics.height() / 2;
    layout.plot = QRect(left, top, PlotWidth, PlotHeight);

    const auto xAt = [&](double x) {
        return layout.plot.left() +
               static_cast<int>(std::lround((x - layout.xLow) / (layout.xHigh - layout.xLow) *
                                            layout.plot.width()));
    };
    const auto yAt = [&](double y) {
        return layout.plot.bottom() -
               static_cast<int>(std::lround((y - layout.yLow) / (layout.yHigh - layout.yLow) *
                                            layout.plot.height()));
    };
    for (const double y : layout.yTicks) {
        const QString text =
            QString::number(y, 'f', 2).replace(QLatin1Char('.'), QString::fromStdString(separator));
        const int width = metrics.horizontalAdvance(text);
        layout.yLabels.push_back({QRect(layout.plot.left() - Gap - width,
                                        yAt(y) - metrics.height() / 2, width, metrics.height()),
                                  text});
    }

    // Below the lowest score's label, which stands half a line under the plot.
    const int labelTop = layout.plot.bottom() + metrics.height() / 2 + Gap;
    // Every other tick left out until no two labels meet.
    const std::vector<double> every = xTicksOf(disturbance);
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
    layout.xTitle = {QRect(layout.plot.center().x() - xTitleWidth / 2,
                           labelTop + metrics.height() + Gap, xTitleWidth, metrics.height()),
                     xTitle};
    const QString yTitle = tr("Score");
    const int yTitleWidth = metrics.horizontalAdvance(yTitle);
    layout.yTitle = {
        QRect(Gap, layout.plot.center().y() - yTitleWidth / 2, metrics.height(), yTitleWidth),
        yTitle};

    // The legend: a row for each measure, its own place and the best elsewhere.
    int y = layout.xTitle.rect.bottom() + 2 * Gap;
    const int columnWidth = layout.plot.width() / 2;
    for (const SearchMeasure measure : EveryMeasure) {
        for (const bool own : {true, false}) {
            const int x = layout.plot.left() + (own ? 0 : columnWidth);
            const QString text = own ? tr("%1, own place").arg(shortName(measure))
                                     : tr("%1, best elsewhere").arg(shortName(measure));
            layout.legendSamples.push_back(QRect(x, y + metrics.height() / 2 - 1, SampleWidth, 2));
            layout.legend.push_back(
                {QRect(x + SampleWidth + Gap, y, metrics.horizontalAdvance(text), metrics.height()),
                 text});
        }
        y += metrics.height() + Gap;
    }
    return layout;
}

QString ToleranceChart::shortName(SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        return tr("Absolute");
    case SearchMeasure::ssd:
        return tr("Squared");
    case SearchMeasure::zncc:
        break;
    }
    return tr("Correlation");
}

void ToleranceChart::paintEvent(QPaintEvent* /*event*/) {
    const Layout shape = layout();
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::Text);
    const QColor faint = palette().color(QPalette::Mid);
    const auto xAt = [&](double x) {
        return shape.plot.left() +
               (x - shape.xLow) / (shape.xHigh - shape.xLow) * shape.plot.width();
    };
    const auto yAt = [&](double y) {
        return shape.plot.bottom() + 1 -
               (y - shape.yLow) / (shape.yHigh - shape.yLow) * shape.plot.height();
    };

    painter.setPen(faint);
    for (const double y : shape.yTicks) {
        painter.drawLine(QPointF(shape.plot.left(), yAt(y)), QPointF(shape.plot.right(), yAt(y)));
    }
    painter.setPen(ink);
    painter.drawRect(shape.plot);
    for (const double x : shape.xTicks) {
        painter.drawLine(QPointF(xAt(x), shape.plot.bottom()),
                         QPointF(xAt(x), shape.plot.bottom() + Gap / 2.0));
    }
    for (const std::vector<Label>* labels : {&shape.xLabels, &shape.yLabels}) {
        for (const Label& label : *labels) {
            painter.drawText(label.rect, Qt::AlignCenter, label.text);
        }
    }
    painter.drawText(shape.xTitle.rect, Qt::AlignCenter, shape.xTitle.text);
    painter.save();
    painter.translate(shape.yTitle.rect.left(), shape.yTitle.rect.bottom());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, shape.yTitle.rect.height(), shape.yTitle.rect.width()),
                     Qt::AlignCenter, shape.yTitle.text);
    painter.restore();

    for (std::size_t entry = 0; entry < shape.legend.size(); ++entry) {
        const SearchMeasure measure = EveryMeasure.at(entry / 2);
        const bool own = entry % 2 == 0;
        painter.setPen(penOf(measure, own));
        const QRect sample = shape.legendSamples[entry];
        painter.drawLine(QPointF(sample.left(), sample.center().y() + 0.5),
                         QPointF(sample.right() + 1, sample.center().y() + 0.5));
        painter.setPen(ink);
        painter.drawText(shape.legend[entry].rect, Qt::AlignLeft | Qt::AlignVCenter,
                         shape.legend[entry].text);
    }

    if (!m_curves) {
        return;
    }
    painter.setClipRect(shape.plot.adjusted(1, 1, 0, 0));
    // The setting now.
    QPen mark(ink, 1, Qt::DotLine);
    painter.setPen(mark);
    painter.drawLine(QPointF(xAt(m_curves->current), shape.plot.top()),
                     QPointF(xAt(m_curves->current), shape.plot.bottom()));

    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<ToleranceStep>& steps = m_curves->result.steps;
    for (const SearchMeasure measure : EveryMeasure) {
        for (const bool own : {true, false}) {
            QPainterPath path;
            bool drawing = false;
            for (const ToleranceStep& step : steps) {
                const MeasureTolerance& tolerance = step.of(measure);
                const std::optional<double> score =
                    own ? std::optional<double>(tolerance.ownScore) : tolerance.bestElsewhere;
                if (!score) {
                    drawing = false;
                    continue;
                }
                const QPointF point(xAt(step.value), yAt(*score));
                if (drawing) {
                    path.lineTo(point);
                } else {
                    path.moveTo(point);
                    drawing = true;
                }
            }
            painter.setPen(penOf(measure, own));
            painter.drawPath(path);
        }
    }
}

} // namespace niteiru
