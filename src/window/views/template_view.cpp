/*
 * Turns the facts of the table into the content of the template's tool tip: the template before
 * and after smoothing, a histogram of the sums, and lines of text that also make the spoken
 * description. `content` works only from the facts handed over at construction, so a later table
 * needs a new view.
 */
#include "template_view.h"

#include "core_text.h"
#include "score.h"
#include "score_histogram.h"
#include "score_histogram_chart.h"
#include "score_scale.h"

#include <QStringList>

#include <utility>

namespace niteiru {

TemplateView::TemplateView(TableFacts facts) : m_facts(std::move(facts)) {}

PictureToolTip::Content TemplateView::content() const {
    const std::vector<double>& scores = m_facts.scores;
    const ComparisonSettings& settings = m_facts.settings;
    const int marked = markedRows(m_facts);
    const int best = bestOtherRow(m_facts);

    PictureToolTip::Content content;
    content.name = tr("Template: tile %1").arg(settings.templateRow);
    // Both conditions are needed: passes may be set while the template is left out of smoothing.
    // With 3 passes and `smoothTemplate` off, the caption reads "No smoothing".
    const bool smoothed = settings.smoothTemplate && settings.passes > 0;
    const QString after = !smoothed              ? tr("No smoothing")
                          : settings.passes == 1 ? tr("After 1 pass")
                                                 : tr("After %1 passes").arg(settings.passes);
    content.pictures.push_back({m_facts.capturedTemplate, tr("Before smoothing"), {}, false});
    content.pictures.push_back(
        {m_facts.templ, after, tr("%1, the outlined outer ring never smoothed").arg(after), true});
    // The bars count sums of absolute differences, while the scale beside them is made from the
    // scores.
    content.chart = std::make_shared<ScoreHistogramChart>(
        scoreHistogram(m_facts.sads, m_facts.largestSad, ScoreHistogramChart::Parts),
        scoreScaleFor(scores), settings.decimalSeparator);
    content.lines << content.name << tr("%1 of %2 tiles marked").arg(marked).arg(scores.size());
    // `bestOtherRow` gives -1 when the template's is the only row, which must not be used as an
    // index.
    if (best >= 0) {
        content.lines << tr("Best other tile: %1 at %2")
                             .arg(best)
                             .arg(scoreText(scores[static_cast<std::size_t>(best)],
                                            settings.decimalSeparator));
    }
    content.lines << tr("The outlined ring of one pixel is never smoothed");
    //: Joins the lines of the template's tool tip for assistive technology.
    content.description = content.lines.mid(1).join(tr("; "));
    return content;
}

} // namespace niteiru
