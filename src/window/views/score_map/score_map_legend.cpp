/*
 * Draws a colour bar with its scores from a layout that is worked out afresh at each paint, so a
 * change of font or size needs no bookkeeping. setScale stores the scale and separator, shows or
 * hides the widget and asks for a repaint; paintEvent then passes both to the static layout
 * function and paints the rectangles it returns. Layout places the title first, then the ends'
 * scores, then the mark's score, because the last one has to fit around those already placed.
 */
#include "score_map/score_map_legend.h"

#include "texts/core_text.h"

#include <QFontMetrics>
#include <QPainter>

namespace niteiru {

namespace {

// Space at the sides, and above the title.
constexpr int Margin = 3;
constexpr int TopMargin = 1;
constexpr int BarHeight = 6;
constexpr int TickLength = 2;
// Space kept between two labels.
constexpr int LabelGap = 4;

// Whether `place` keeps clear of every label placed so far.
bool clearOf(const QRectF& place, const std::vector<ChartLabel>& labels) {
    for (const ChartLabel& label : labels) {
        // Only the sides are widened, so labels in the row above the bar and the row below it do
        // not get in each other's way. Rectangles that merely touch do not intersect: a gap of
        // exactly 4 pixels passes.
        if (place.adjusted(-LabelGap, 0, LabelGap, 0).intersects(label.place)) {
            return false;
        }
    }
    return true;
}

} // namespace

ScoreMapLegend::Layout ScoreMapLegend::layout(const QFont& font, QSize size,
                                              const ScoreScale& scale,
                                              const std::string& decimalSeparator) {
    const QFontMetrics metrics(font);
    const int line = metrics.height();
    Layout layout;
    layout.bar = QRect(Margin, TopMargin + line, size.width() - 2 * Margin, BarHeight);
    const auto text = [&](double score) { return scoreText(score, decimalSeparator); };
    const auto width = [&](const QString& label) {
        return static_cast<qreal>(metrics.horizontalAdvance(label));
    };
    const qreal titleTop = TopMargin;
    // QRect::bottom() is the last row inside the bar, hence the 1. With a line of 14 pixels the
    // bar covers rows 15 to 20 and the labels start at 21.
    const qreal labelsTop = layout.bar.bottom() + 1;

    const QString title = tr("Tint by score");
    layout.labels.push_back({title, QRectF(Margin, titleTop, width(title), line)});
    const QString low = text(scale.low);
    const QString high = text(scale.high);
    layout.labels.push_back({low, QRectF(layout.bar.left(), labelsTop, width(low), line)});
    layout.labels.push_back(
        {high, QRectF(layout.bar.right() + 1 - width(high), labelsTop, width(high), line)});

    // A scale whose ends are equal would divide by zero below; it leaves markColumn at -1, which
    // paintEvent reads as no tick.
    if (MarkedFrom >= scale.low && MarkedFrom <= scale.high && scale.high > scale.low) {
        // The share is taken of the width less one, so that the highest score falls on the last
        // column and not past it. For a bar of 101 columns from column 3, a mark halfway up the
        // scale gives 3 + 50 = 53.
        layout.markColumn = layout.bar.left() +
                            static_cast<int>((MarkedFrom - scale.low) / (scale.high - scale.low) *
                                             (layout.bar.width() - 1));
        const QString mark = text(MarkedFrom);
        // A mark written like one of the ends would only repeat that label. The tick stays, since
        // its column is already set.
        if (mark != low && mark != high) {
            // Under the tick where it keeps clear of the ends' scores, else
            // above it, beside the title.
            for (const qreal top : {labelsTop, titleTop}) {
                const qreal left =
                    std::clamp(layout.markColumn - width(mark) / 2, static_cast<qreal>(Margin),
                               size.width() - Margin - width(mark));
                const QRectF place(left, top, width(mark), line);
                if (clearOf(place, layout.labels)) {
                    layout.labels.push_back({mark, place});
                    // The first free row wins. Where neither row is free the mark keeps its tick
                    // and goes without a label.
                    break;
                }
            }
        }
    }
    return layout;
}

ScoreMapLegend::ScoreMapLegend(QWidget& owner, const QRect& area) : QWidget(&owner) {
    setObjectName(QStringLiteral("scoreMapLegend"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(area);
    hide();
}

void ScoreMapLegend::setScale(std::optional<ScoreScale> scale, std::string decimalSeparator) {
    m_scale = scale;
    m_decimalSeparator = std::move(decimalSeparator);
    setVisible(m_scale.has_value());
    if (m_scale) {
        const QString low = scoreText(m_scale->low, m_decimalSeparator);
        const QString high = scoreText(m_scale->high, m_decimalSeparator);
        setAccessibleName(tr("Tint by score, from %1 to %2").arg(low, high));
    }
    update();
}

void ScoreMapLegend::paintEvent(QPaintEvent* /*event*/) {
    if (!m_scale) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const Layout parts = layout(font(), size(), *m_scale, m_decimalSeparator);
    const QRect& bar = parts.bar;
    for (int x = 0; x < bar.width(); ++x) {
        // The same proportion as for markColumn, so the tick stands on the colour of its own
        // score. The max keeps a bar of one column from dividing by zero.
        const double score =
            m_scale->low + (m_scale->high - m_scale->low) * x / std::max(1, bar.width() - 1);
        painter.fillRect(QRect(bar.left() + x, bar.top(), 1, bar.height()), m_scale->color(score));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    if (parts.markColumn >= 0) {
        // Filled, not stroked: at twice the size a pen's line would stand
        // half a pixel off the bar's columns.
        painter.fillRect(
            QRect(parts.markColumn, bar.top() - TickLength, 1, bar.height() + 2 * TickLength),
            palette().color(QPalette::WindowText));
    }
    for (const ChartLabel& label : parts.labels) {
        painter.drawText(label.place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         label.text);
    }
}

} // namespace niteiru
