/*
 * Draws how the score falls off around the best offset, in one plot along the row and one along
 * the column, each with the unsmoothed line beside the line at the pass count. setOutcome() stores
 * the outcome, puts the same comparison into words for a screen reader and asks for a repaint.
 * Both describe() and paintEvent() take the first best offset of the measure in use as the middle,
 * and give nothing when there is none.
 */
#include "search_profile_chart.h"

#include "core_text.h"
#include "score.h"
#include "spoken_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace niteiru {

namespace {

constexpr int Margin = 6;
// The space between the two plots.
constexpr int Gap = 16;

// The score `distance` offsets from the profile's middle on either side,
// their mean where both lie on the surface.
std::optional<double> scoreBeside(const std::vector<ProfilePoint>& points, Offset middle,
                                  int distance, bool alongRow) {
    double sum = 0;
    int count = 0;
    for (const ProfilePoint& point : points) {
        const int along = alongRow ? point.offset.x - middle.x : point.offset.y - middle.y;
        if (std::abs(along) == distance) {
            sum += point.score;
            ++count;
        }
    }
    // Scores of 0.8 and 0.6 on the two sides give 0.7. Near an edge, where one side is missing,
    // the other's score stands alone, and with neither there is no value.
    return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
}

} // namespace

SearchProfileChart::SearchProfileChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("searchProfile"));
    setAccessibleName(tr("Scores through the best offset"));
    setMinimumSize(sizeHint());
}

QSize SearchProfileChart::sizeHint() const {
    const int line = fontMetrics().height();
    // Two plots of 180 by 110, with a line of text above and one below. paintEvent() takes the
    // same parts off again: 388 wide gives (388 - 12 - 16) / 2 = 180 for each plot.
    return {2 * 180 + Gap + 2 * Margin, 110 + 2 * line + 2 * Margin};
}

void SearchProfileChart::setOutcome(std::shared_ptr<const SearchOutcome> outcome,
                                    std::string decimalSeparator) {
    m_outcome = std::move(outcome);
    m_separator = std::move(decimalSeparator);
    // Must follow the two assignments, as describe() reads the members.
    setAccessibleDescription(describe());
    update();
}

QString SearchProfileChart::describe() const {
    if (!m_outcome || bestInUse(*m_outcome).empty()) {
        return {};
    }
    const Offset middle = bestInUse(*m_outcome).front().offset;
    const int passes = m_outcome->settings.comparison.passes;
    QStringList sentences{tr("Through the best offset, x %1, y %2").arg(middle.x).arg(middle.y)};
    for (const bool alongRow : {true, false}) {
        const ScoreProfile& none = m_outcome->unsmoothedProfile;
        const ScoreProfile& now = m_outcome->profile;
        const auto atNone =
            scoreBeside(alongRow ? none.row : none.column, middle, SpokenDistance, alongRow);
        const auto atCount =
            scoreBeside(alongRow ? now.row : now.column, middle, SpokenDistance, alongRow);
        // A direction is left out unless both scores exist, since its sentence compares the two.
        if (!atNone || !atCount) {
            continue;
        }
        const QString direction = alongRow ? tr("along the row") : tr("along the column");
        // The pass count goes to tr() as the number for %n, which also picks the plural form of
        // the translation.
        sentences << tr("%1, %2 pixels to either side the score is %3 with no pass and %4 with %n "
                        "passes",
                        nullptr, passes)
                         .arg(direction)
                         .arg(SpokenDistance)
                         .arg(scoreText(*atNone, m_separator), scoreText(*atCount, m_separator));
    }
    return SpokenText::sentences(sentences);
}

void SearchProfileChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_outcome || bestInUse(*m_outcome).empty()) {
        return;
    }
    const Offset middle = bestInUse(*m_outcome).front().offset;
    const int line = fontMetrics().height();
    const int width = (this->width() - 2 * Margin - Gap) / 2;
    const int height = this->height() - 2 * Margin - 2 * line;
    // Every score drawn takes in the mark and the lowest score of either line.
    double lowest = MarkedFrom - 0.1;
    for (const auto* profile : {&m_outcome->profile, &m_outcome->unsmoothedProfile}) {
        for (const auto* points : {&profile->row, &profile->column}) {
            for (const ProfilePoint& point : *points) {
                lowest = std::min(lowest, point.score);
            }
        }
    }
    // Rounded down to a tenth, so 0.63 becomes 0.6 and no point falls below the plot. Both plots
    // use this one value, which makes their heights comparable.
    lowest = std::floor(lowest * 10) / 10;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const bool alongRow : {true, false}) {
        const QRectF plot(Margin + (alongRow ? 0 : width + Gap), Margin + line, width, height);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(plot.left(), Margin, plot.width(), line), Qt::AlignCenter,
                         alongRow ? tr("Along the row") : tr("Along the column"));
        painter.drawText(QRectF(plot.left(), plot.bottom(), plot.width(), line), Qt::AlignCenter,
                         tr("offset from the best, %1 to %2").arg(-ProfileReach).arg(ProfileReach));
        painter.drawRect(plot);
        // Maps -ProfileReach to the left edge and ProfileReach to the right, `lowest` to the
        // bottom and a score of 1 to the top. With `lowest` at 0.6, a score of 0.8 lies at 0.2 /
        // 0.4, half the height. `lowest` has to stay below 1 for the division.
        const auto place = [&](int along, double score) {
            return QPointF(plot.left() + (along + ProfileReach) * plot.width() / (2 * ProfileReach),
                           plot.bottom() - (score - lowest) * plot.height() / (1 - lowest));
        };
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        painter.drawLine(place(-ProfileReach, MarkedFrom), place(ProfileReach, MarkedFrom));
        const auto drawLine = [&](const std::vector<ProfilePoint>& points, const QPen& pen) {
            QPainterPath path;
            for (const ProfilePoint& point : points) {
                const int along = alongRow ? point.offset.x - middle.x : point.offset.y - middle.y;
                const QPointF at = place(along, point.score);
                // The first point only sets the start. The rest are joined in the order of the
                // list, and an empty list draws nothing.
                if (path.elementCount() == 0) {
                    path.moveTo(at);
                } else {
                    path.lineTo(at);
                }
            }
            painter.setPen(pen);
            painter.drawPath(path);
        };
        // Drawn first, so that the line at the pass count lies on top where the two meet.
        drawLine(alongRow ? m_outcome->unsmoothedProfile.row : m_outcome->unsmoothedProfile.column,
                 QPen(Qt::gray, 1.5, Qt::DashLine));
        drawLine(alongRow ? m_outcome->profile.row : m_outcome->profile.column,
                 QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    }
}

} // namespace niteiru
