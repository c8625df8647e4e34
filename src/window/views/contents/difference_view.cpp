/*
 * Turns the facts of one row into the content of its tool tip: the template, the tile, their
 * difference and its stretched form, then an optional chart and the lines of text. The pictures
 * appear in the order they are pushed, and the same texts object supplies the name, the
 * description and the lines, so what is shown and what is said agree.
 */
#include "contents/difference_view.h"

#include "difference.h"
#include "drawing/pass_scores_plot.h"
#include "texts/core_text.h"
#include "texts/row_texts.h"
#include "texts/spoken_text.h"

#include <QLocale>

#include <utility>

namespace niteiru {

DifferenceView::DifferenceView(RowFacts facts) : m_facts(std::move(facts)) {}

// Zero passes count as not smoothed even when the setting is on.
QString DifferenceView::treatment(bool smoothed) const {
    const int passes = m_facts.settings.passes;
    if (!smoothed || passes == 0) {
        return tr("not smoothed");
    }
    //: How often a picture of the tool tip was smoothed.
    return tr("%n passes", "smoothed", passes);
}

PicturePanel::Content DifferenceView::content() const {
    const RowTexts texts(m_facts);
    const ComparisonSettings& settings = m_facts.settings;
    const TileComparison& comparison = m_facts.comparison;
    const TBitmap difference = differenceBitmap(comparison.tile, comparison.templ);
    // Stretched from the difference already made, so both pictures rest on the same values.
    const StretchedDifference stretched = stretchedDifference(difference);

    PicturePanel::Content content;
    content.name = texts.name();
    content.description = texts.description();
    const QString templateCaption = tr("Template, tile %1, %2")
                                        .arg(settings.templateRow)
                                        .arg(treatment(settings.smoothTemplate));
    const QString tileCaption =
        tr("Tile %1, %2").arg(m_facts.row).arg(treatment(settings.smoothTiles));
    content.pictures.push_back({comparison.templ, templateCaption});
    content.pictures.push_back({comparison.tile, tileCaption});
    content.pictures.push_back({difference, tr("Difference")});
    // Keeps the division below from meeting zero, which equal pictures give. A largest difference
    // of 51 gives 255 / 51, shown as 5.0 with the locale's decimal separator.
    if (stretched.largest > 0) {
        const QString factor = QLocale().toString(255.0 / stretched.largest, 'f', 1);
        //: The difference stretched so that its largest value shows black; %1 is the factor.
        content.pictures.push_back({stretched.bitmap, tr("Difference × %1").arg(factor),
                                    tr("Difference stretched %1 times").arg(factor)});
    } else {
        content.pictures.push_back({stretched.bitmap, tr("No difference")});
    }
    if (!m_facts.scoresByPasses.empty()) {
        // The separator is copied into the function, as the chart may outlive this view, which can
        // be a temporary.
        content.chart = std::make_shared<PassScoresPlot>(
            m_facts.scoresByPasses, settings.passes,
            [separator = m_facts.decimalSeparator](double score) {
                return scoreText(score, separator);
            },
            &RowTexts::passCount);
    }
    content.lines << texts.name();
    for (const QString& fact : texts.facts()) {
        content.lines << SpokenText::sentence(fact);
    }
    return content;
}

} // namespace niteiru
