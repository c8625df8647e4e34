/*
 * Builds the template's tool tip from the facts of the whole table: one or two pictures, a
 * histogram of the scores and a few facts. Those facts are gathered once, then used both as single
 * lines under the name and as the joined description, so a new fact added to the list reaches
 * both.
 */
#include "contents/template_view.h"

#include "drawing/score_histogram_chart.h"
#include "drawing/score_scale.h"
#include "score_histogram.h"
#include "texts/spoken_text.h"
#include "texts/table_texts.h"

#include <QStringList>

#include <utility>

namespace niteiru {

TemplateView::TemplateView(TableFacts facts) : m_facts(std::move(facts)) {}

PicturePanel::Content TemplateView::content() const {
    const ComparisonSettings& settings = m_facts.settings;
    const TableTexts texts(m_facts);
    // Decides both the pair of pictures and the fact about the ring, so the two cannot disagree.
    const bool smoothed = settings.smoothTemplate && settings.passes > 0;

    PicturePanel::Content content;
    content.name = tr("Template, tile %1.").arg(settings.templateRow);
    if (smoothed) {
        const QString after = tr("After %n passes", nullptr, settings.passes);
        content.pictures.push_back({m_facts.capturedTemplate, tr("Before smoothing")});
        content.pictures.push_back({m_facts.templ, after,
                                    tr("%1, the outlined outer ring never smoothed").arg(after),
                                    PicturePanel::Edge::outlined});
    } else {
        content.pictures.push_back({m_facts.templ, tr("Not smoothed")});
    }
    content.chart = std::make_shared<ScoreHistogramChart>(
        scoreHistogram(m_facts.sads, m_facts.largestSad, ScoreHistogramChart::Parts),
        scoreScaleFor(m_facts.scores), m_facts.decimalSeparator);
    QStringList facts{texts.markedCount()};
    // An empty text means there is no best tile to tell of, and the line is left out.
    if (const QString best = texts.bestOther(); !best.isEmpty()) {
        facts << best;
    }
    if (smoothed) {
        facts << tr("the outlined ring of one pixel is never smoothed");
    }
    content.lines << content.name;
    for (const QString& fact : facts) {
        content.lines << SpokenText::sentence(fact);
    }
    content.description = SpokenText::sentences(facts);
    return content;
}

} // namespace niteiru
