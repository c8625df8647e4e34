#include "template_view.h"

#include "core_text.h"
#include "score.h"
#include "score_histogram.h"
#include "score_histogram_chart.h"

#include <QStringList>

#include <utility>

namespace niteiru {

TemplateView::TemplateView(TableFacts facts) : m_facts(std::move(facts)) {}

PictureToolTip::Content TemplateView::content() const {
    const std::vector<double>& scores = m_facts.scores;
    const auto marked = std::count_if(scores.begin(), scores.end(),
                                      [](double score) { return scoreMarker(score) == '#'; });
    int best = -1;
    for (int row = 0; row < static_cast<int>(scores.size()); ++row) {
        if (row != m_facts.templateRow &&
            (best < 0 ||
             scores[static_cast<std::size_t>(row)] > scores[static_cast<std::size_t>(best)])) {
            best = row;
        }
    }

    PictureToolTip::Content content;
    content.name = tr("Template: tile %1").arg(m_facts.templateRow);
    const bool smoothed = m_facts.smoothTemplate && m_facts.passes > 0;
    const QString after = !smoothed             ? tr("No smoothing")
                          : m_facts.passes == 1 ? tr("After 1 pass")
                                                : tr("After %1 passes").arg(m_facts.passes);
    content.pictures.push_back({m_facts.capturedTemplate, tr("Before smoothing"), {}, false});
    content.pictures.push_back(
        {m_facts.templ, after, tr("%1, the outlined outer ring never smoothed").arg(after), true});
    content.chart = std::make_shared<ScoreHistogramChart>(
        scoreHistogram(m_facts.sads, m_facts.largestSad, ScoreHistogramChart::Parts),
        m_facts.decimalSeparator);
    content.lines << content.name << tr("%1 of %2 tiles marked").arg(marked).arg(scores.size());
    if (best >= 0) {
        content.lines << tr("Best other tile: %1 at %2")
                             .arg(best)
                             .arg(fromCoreText(formatScore(scores[static_cast<std::size_t>(best)],
                                                           m_facts.decimalSeparator)));
    }
    content.lines << tr("The outlined ring of one pixel is never smoothed");
    //: Joins the lines of the template's tool tip for assistive technology.
    content.description = content.lines.mid(1).join(tr("; "));
    return content;
}

} // namespace niteiru
