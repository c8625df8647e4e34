/*
 * Puts together what a row's tool tip shows: the compared pictures, their difference plain and
 * stretched, a chart of scores by passes when there are any, and the facts as lines. The captions
 * state the smoothing of template and tile separately, since each has its own setting but both
 * share the number of passes.
 */
#include "difference_view.h"

#include "core_text.h"
#include "difference.h"
#include "pass_scores_plot.h"
#include "row_texts.h"
#include "score.h"

#include <QLocale>

#include <utility>

namespace niteiru {

DifferenceView::DifferenceView(RowFacts facts) : m_facts(std::move(facts)) {}

// With 0 passes the setting makes no change to the caption; 1 has a text of its own, and 3 gives
// "3 passes".
QString DifferenceView::treatment(bool smoothed) const {
    if (!smoothed || m_facts.passes == 0) {
        return tr("not smoothed");
    }
    //: How often a picture of the tool tip was smoothed.
    return m_facts.passes == 1 ? tr("1 pass") : tr("%1 passes").arg(m_facts.passes);
}

PictureToolTip::Content DifferenceView::content() const {
    const RowTexts texts(m_facts);
    const TileComparison& comparison = m_facts.comparison;
    const StretchedDifference stretched = stretchedDifference(comparison.tile, comparison.templ);

    PictureToolTip::Content content;
    content.name = texts.name();
    content.description = texts.description();
    const QString templateCaption =
        tr("Template: tile %1, %2").arg(m_facts.templateRow).arg(treatment(m_facts.smoothTemplate));
    const QString tileCaption =
        tr("Tile %1, %2").arg(m_facts.row).arg(treatment(m_facts.smoothTiles));
    content.pictures.push_back({comparison.templ, templateCaption, {}, false});
    content.pictures.push_back({comparison.tile, tileCaption, {}, false});
    content.pictures.push_back(
        {differenceBitmap(comparison.tile, comparison.templ), tr("Difference"), {}, false});
    // A largest value of zero would make the factor below a division by zero. With 30 the factor
    // is 255 / 30, shown as 8.5; the second text spells out the sign for multiplication in words.
    if (stretched.largest > 0) {
        const QString factor = QLocale().toString(255.0 / stretched.largest, 'f', 1);
        //: The difference stretched so that its largest value shows black; %1 is the factor.
        content.pictures.push_back({stretched.bitmap, tr("Difference × %1").arg(factor),
                                    tr("Difference stretched %1 times").arg(factor), false});
    } else {
        content.pictures.push_back({stretched.bitmap, tr("No difference"), {}, false});
    }
    // Without scores the content keeps no chart. The separator is captured by value, so the
    // function does not depend on this view's life.
    if (!m_facts.scoresByPasses.empty()) {
        content.chart = std::make_shared<PassScoresPlot>(
            m_facts.scoresByPasses, m_facts.passes,
            [separator = m_facts.decimalSeparator](double score) {
                return fromCoreText(formatScore(score, separator));
            },
            &RowTexts::passCount);
    }
    content.lines << texts.name();
    // An empty fact would pass through as an empty line, since left and mid accept an empty
    // string.
    for (const QString& fact : texts.facts()) {
        // Said within a sentence, the facts start in lower case; shown a line
        // each, with a capital.
        content.lines << fact.left(1).toUpper() + fact.mid(1);
    }
    return content;
}

} // namespace niteiru
