/*
 * Draws each tile's scores as a line over the pass counts, with the number of marked tiles written
 * under each count, and makes one line strong at a time. The scores come in through setScores;
 * from them frame builds a plot, whose layout for the present size and font drawing keeps until
 * one of these changes. Painting and picking both read that kept drawing, so a line is picked
 * where it is painted. Pointer and arrow keys both end in highlight, which renews the spoken
 * description, repaints and emits the signal. EveryTileTexts puts the same scores into words.
 */
#include "every_tile/every_tile_chart.h"

#include "drawing/pass_scores_plot.h"
#include "pass_scores.h"
#include "score.h"
#include "texts/core_text.h"
#include "texts/row_texts.h"
#include "texts/spoken_text.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace niteiru {

namespace {

constexpr int Margin = 6;
// How far from a line the pointer still picks it, in pixels.
constexpr double PickDistance = 6.0;
// The lines' colours: the template's own and the one under the pointer stand
// apart from the others and from each other in any eyesight.
const QColor TemplateLine(0, 90, 200);
const QColor HighlightedLine(220, 110, 0);

} // namespace

EveryTileChart::EveryTileChart(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events come only while a button is held, and pointing alone would
    // pick no line.
    setMouseTracking(true);
    // Qt then leaves the background unerased, so paintEvent has to fill the whole widget itself,
    // even when there are no scores.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(EveryTileTexts::title());
}

void EveryTileChart::setScores(AcrossPasses scores) {
    m_scores = std::move(scores);
    m_drawing.reset();
    // A highlighted row that still exists stays strong under the new scores. With 5 rows left, row
    // 4 stays and row 5 is dropped, as it would be read past the end.
    if (m_highlighted >= static_cast<int>(m_scores.scores.size())) {
        m_highlighted = -1;
    }
    describe();
    updateGeometry();
    update();
}

void EveryTileChart::describe() {
    // A screen reader hears the strong line's tile before the whole chart.
    const QString whole = EveryTileTexts::description(m_scores);
    setAccessibleDescription(m_highlighted >= 0
                                 ? EveryTileTexts::rowSummary(m_scores, m_highlighted) +
                                       QLatin1Char(' ') + whole
                                 : whole);
}

// A row holds a score for each pass count from 0, so 11 scores reach to 10 passes. The first row
// speaks for the rest, which the picking and painting expect to be as long.
int EveryTileChart::lastPasses() const {
    return m_scores.scores.empty() ? 0 : static_cast<int>(m_scores.scores.front().size()) - 1;
}

// One plot serves all the tiles, so it is given the lowest score that any row has at each pass
// count.
PassScoresPlot EveryTileChart::frame() const {
    std::vector<double> lowest(static_cast<std::size_t>(lastPasses()) + 1,
                               std::numeric_limits<double>::infinity());
    for (const std::vector<double>& row : m_scores.scores) {
        for (std::size_t passes = 0; passes < row.size() && passes < lowest.size(); ++passes) {
            lowest[passes] = std::min(lowest[passes], row[passes]);
        }
    }
    for (double& score : lowest) {
        // A pass count that no row reaches is still infinite and takes 1 instead; without scores
        // the plot gets the single value 1.
        if (!std::isfinite(score)) {
            score = 1.0;
        }
    }
    // The separator is copied into the function, so the kept plot does not refer back to m_scores.
    return {std::move(lowest), m_scores.settings.passes,
            [separator = m_scores.decimalSeparator](double score) {
                return scoreText(score, separator);
            },
            &RowTexts::passCount};
}

// Laid out on first use after a reset. Whatever frame or plotArea reads must reset it on changing,
// as new scores, a resize and a new font do, or lines would be painted and picked at old places.
const EveryTileChart::Drawing& EveryTileChart::drawing() const {
    if (!m_drawing) {
        PassScoresPlot plot = frame();
        PassScoresPlot::Layout parts = plot.layout(font(), plotArea());
        m_drawing.emplace(Drawing{std::move(plot), std::move(parts)});
    }
    return *m_drawing;
}

void EveryTileChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_drawing.reset();
}

void EveryTileChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_drawing.reset();
    }
}

QRect EveryTileChart::plotArea() const {
    // The counts and their caption under them.
    const int countsHeight = 2 * fontMetrics().height() + Margin;
    return rect().adjusted(Margin, Margin, -Margin, -Margin - countsHeight);
}

QSize EveryTileChart::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const PassScoresPlot plot = frame();
    const QSize natural = plot.size(font());
    // The plot widened from a row's as far as a marked count of three digits
    // and a space at every pass count needs, and higher, so that its many
    // lines stand apart.
    const double naturalWidth = plot.layout(font(), QRect(QPoint(0, 0), natural)).plot.width();
    // One count's room for each step between pass counts: 10 steps of 28 pixels need 280, so a
    // plot naturally 200 wide is widened by 80.
    const int countsWidth = lastPasses() * metrics.horizontalAdvance(QStringLiteral("0000"));
    const int width = natural.width() + std::max(0, countsWidth - static_cast<int>(naturalWidth));
    // Multiplied before dividing, as whole numbers would lose the fraction. No growth keeps the
    // natural height, and MostGrowth doubles it.
    const int height = natural.height() * (MostGrowth + m_growth) / MostGrowth;
    return {width + 2 * Margin, height + 2 * metrics.height() + 3 * Margin};
}

// The kept drawing needs no reset here: growth changes only the size asked for, and a resize that
// follows from it drops the drawing.
void EveryTileChart::setGrowth(int eighths) {
    eighths = std::clamp(eighths, 0, MostGrowth);
    if (eighths != m_growth) {
        m_growth = eighths;
        updateGeometry();
        update();
    }
}

// Both lookups use at(), so a row or pass count outside the scores throws instead of reading past
// the end.
QPointF EveryTileChart::pointOf(int row, int passes) const {
    const auto& [plot, parts] = drawing();
    const std::vector<double>& scores = m_scores.scores.at(static_cast<std::size_t>(row));
    return plot.pointAt(parts, passes, scores.at(static_cast<std::size_t>(passes)));
}

QRect EveryTileChart::markedCountRect(int passes) const {
    const auto& [plot, parts] = drawing();
    return markedCountRect(plot, parts, passes);
}

// Takes the plot and its layout from a caller that already holds them, as paintEvent does. The
// rectangle is centred on the pass count's x, a pixel wider on each side than three digits, and
// starts below plotArea, in the space left there for the counts.
QRect EveryTileChart::markedCountRect(const PassScoresPlot& plot,
                                      const PassScoresPlot::Layout& parts, int passes) const {
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(QStringLiteral("000"));
    // Only x is used, so the score given does not matter.
    const int x = static_cast<int>(std::lround(plot.pointAt(parts, passes, 1.0).x()));
    return {x - width / 2 - 1, plotArea().bottom() + Margin, width + 2, metrics.height()};
}

std::vector<int> EveryTileChart::markedCounts(const AcrossPasses& scores) {
    return markedTilesByPasses(scores.scores);
}

// Measures straight up or down from the pointer, not at right angles to the line. Returns -1
// without scores, outside the plot's width, or when no line is within PickDistance.
int EveryTileChart::rowNear(QPoint position) const {
    if (m_scores.scores.empty()) {
        return -1;
    }
    const auto& [plot, parts] = drawing();
    const int last = lastPasses();
    // With a single pass count there is no stretch between two counts to measure on, and the clamp
    // below would have its bounds reversed.
    if (last == 0 || position.x() < parts.plot.left() || position.x() > parts.plot.right()) {
        return -1;
    }
    // The lines' heights where the pointer is, between the pass counts on
    // either side of it.
    const double at = (position.x() - parts.plot.left()) / parts.plot.width() * last;
    // Held to last - 1 so that there is a count after it: at the right edge of 6 passes, at is 6,
    // before 5 and share 1. In the middle of that stretch, at is 5.5 and share 0.5, the mean of
    // both scores.
    const int before = std::clamp(static_cast<int>(std::floor(at)), 0, last - 1);
    const double share = at - before;
    int nearest = -1;
    double nearestDistance = PickDistance;
    for (int row = 0; row < static_cast<int>(m_scores.scores.size()); ++row) {
        const std::vector<double>& scores = m_scores.scores[static_cast<std::size_t>(row)];
        const double score = scores[static_cast<std::size_t>(before)] * (1.0 - share) +
                             scores[static_cast<std::size_t>(before) + 1] * share;
        const double distance = std::abs(plot.pointAt(parts, 0, score).y() - position.y());
        // Of lines equally near, the later row wins, which is also the one painted over the
        // others.
        if (distance <= nearestDistance) {
            nearest = row;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Mouse moves along the same line change nothing, so they neither repaint nor signal. The
// description is renewed before the signal, so a listener already finds the new one.
void EveryTileChart::highlight(int row) {
    if (row != m_highlighted) {
        m_highlighted = row;
        describe();
        update();
        emit highlightedRowChanged(row);
    }
}

void EveryTileChart::keyPressEvent(QKeyEvent* event) {
    const int rows = static_cast<int>(m_scores.scores.size());
    // Other keys go on to the base class, so that a parent can still act on them.
    if (rows == 0 || (event->key() != Qt::Key_Down && event->key() != Qt::Key_Up)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrow keys step through the tiles in their order, as the list does.
    const int step = event->key() == Qt::Key_Down ? 1 : -1;
    // With no line strong, either arrow starts at tile 0. At the ends it stays: Down on tile 9 of
    // 10 remains at 9.
    highlight(m_highlighted < 0 ? 0 : std::clamp(m_highlighted + step, 0, rows - 1));
}

void EveryTileChart::mouseMoveEvent(QMouseEvent* event) {
    highlight(rowNear(event->position().toPoint()));
}

void EveryTileChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // This also clears a line that was chosen with the keys.
    highlight(-1);
}

void EveryTileChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    if (m_scores.scores.empty()) {
        return;
    }
    const auto& [plot, parts] = drawing();
    const QColor ink = palette().color(QPalette::ToolTipText);
    const int last = lastPasses();
    plot.paintFrame(painter, parts, palette());

    // The pass count now: a dotted line across the plot.
    painter.setPen(QPen(ink, 1, Qt::DotLine));
    // The passes setting may lie beyond the counts scored and is held to them. Rounding keeps the
    // one-pixel line on a single column.
    const double now =
        std::round(plot.pointAt(parts, std::clamp(m_scores.settings.passes, 0, last), 1.0).x());
    painter.drawLine(QPointF(now, parts.plot.top()), QPointF(now, parts.plot.bottom() - 1));

    // The marked counts, under each pass count's label.
    const std::vector<int> counts = markedCounts(m_scores);
    painter.setPen(ink);
    const QFontMetrics metrics = fontMetrics();
    const QRect firstCount = markedCountRect(plot, parts, 0);
    const QRect lastCount = markedCountRect(plot, parts, last);
    // The caption is centred over the span from the first count to the last, on the line below
    // them.
    painter.drawText(QRect(firstCount.left(), firstCount.bottom() + 1,
                           lastCount.right() - firstCount.left(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     EveryTileTexts::markedLabel());
    for (int passes = 0; passes <= last; ++passes) {
        painter.drawText(markedCountRect(plot, parts, passes), Qt::AlignCenter | Qt::TextSingleLine,
                         QString::number(counts[static_cast<std::size_t>(passes)]));
    }

    // Thin lines first, the strong ones over them.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Whole coordinates lie on pixel corners when antialiased; half a pixel further, a thin line
    // fills one pixel row instead of blurring over two. The shift holds for all that is drawn
    // after it, the tile's label included.
    painter.translate(0.5, 0.5);
    const auto lineOf = [&](int row) {
        QPolygonF line;
        const std::vector<double>& scores = m_scores.scores[static_cast<std::size_t>(row)];
        for (int passes = 0; passes <= last; ++passes) {
            line << plot.pointAt(parts, passes, scores[static_cast<std::size_t>(passes)]);
        }
        return line;
    };
    QColor thin = ink;
    // Partly see-through, so that where many lines run together they look darker.
    thin.setAlpha(90);
    painter.setPen(QPen(thin, 1));
    for (int row = 0; row < static_cast<int>(m_scores.scores.size()); ++row) {
        painter.drawPolyline(lineOf(row));
    }
    const int templateRow = m_scores.settings.templateRow;
    // A template row outside the scores gets no strong line.
    if (templateRow >= 0 && templateRow < static_cast<int>(m_scores.scores.size())) {
        painter.setPen(QPen(TemplateLine, 3));
        painter.drawPolyline(lineOf(templateRow));
    }
    // Drawn last, so that when the template itself is highlighted its line shows in the
    // highlight's colour.
    if (m_highlighted >= 0) {
        const QPolygonF line = lineOf(m_highlighted);
        painter.setPen(QPen(HighlightedLine, 3));
        painter.drawPolyline(line);
        // Its tile's number beside its first point, inside the plot.
        const QString label = tr("Tile %1").arg(m_highlighted);
        const QPointF start = line.front();
        painter.setPen(ink);
        painter.drawText(
            QPointF(start.x() + metrics.averageCharWidth(), start.y() - metrics.descent() - 2),
            label);
    }
}

QString EveryTileTexts::title() {
    return tr("Every tile across the passes");
}

QString EveryTileTexts::pointerInvitation() {
    return tr("Point at a line to see its tile and its scores.");
}

QString EveryTileTexts::markedLabel() {
    return tr("tiles marked at each pass count");
}

// The number of counts sets the last pass count named: 11 counts run from no passes to 10. Without
// counts the text is empty.
QString EveryTileTexts::description(const AcrossPasses& scores) {
    const std::vector<int> counts = EveryTileChart::markedCounts(scores);
    if (counts.empty()) {
        return {};
    }
    QStringList byPasses;
    for (std::size_t passes = 0; passes < counts.size(); ++passes) {
        byPasses << tr("%1 with %2")
                        .arg(counts[passes])
                        .arg(RowTexts::passCount(static_cast<int>(passes)));
    }
    // tr fills %n itself and picks the plural form by it, which leaves %1 and %2 to the arg calls.
    const QStringList facts{
        tr("scores of %n tiles against the template, tile %1, from no passes to %2", nullptr,
           static_cast<int>(scores.scores.size()))
            .arg(scores.settings.templateRow)
            .arg(RowTexts::passCount(static_cast<int>(counts.size()) - 1)),
        tr("tiles marked, %1").arg(SpokenText::list(byPasses))};
    return SpokenText::sentences(facts);
}

// Gives the first, present and last scores only, to keep it short to listen to. Row -1, for no
// tile, gives an empty text; a row that exists must hold at least one score.
QString EveryTileTexts::rowSummary(const AcrossPasses& scores, int row) {
    if (row < 0 || row >= static_cast<int>(scores.scores.size())) {
        return {};
    }
    const std::vector<double>& rowScores = scores.scores[static_cast<std::size_t>(row)];
    const std::string& separator = scores.decimalSeparator;
    // Held to the scores there are, as the dotted line is, so that the lookup stays inside the
    // row.
    const int now = std::clamp(scores.settings.passes, 0, static_cast<int>(rowScores.size()) - 1);
    QStringList parts;
    parts << tr("%1 with %2").arg(scoreText(rowScores.front(), separator), RowTexts::passCount(0));
    parts << tr("%1 with %2, as now")
                 .arg(scoreText(rowScores[static_cast<std::size_t>(now)], separator),
                      RowTexts::passCount(now));
    parts << tr("%1 with %2")
                 .arg(scoreText(rowScores.back(), separator),
                      RowTexts::passCount(static_cast<int>(rowScores.size()) - 1));
    return SpokenText::sentence(tr("Tile %1, %2").arg(row).arg(SpokenText::list(parts)));
}

} // namespace niteiru
