/*
 * Words the facts of one row for the user: its name with the score, its distance from the mark,
 * and how the score and the mark change with the passes. `facts` collects the clauses and
 * `description` joins them into sentences. Scores are written with the separator given in the
 * facts, sums and counts with the user's locale.
 */
#include "texts/row_texts.h"

#include "difference.h"
#include "score.h"
#include "texts/core_text.h"
#include "texts/spoken_text.h"

#include <QLocale>

namespace niteiru {

RowTexts::RowTexts(const RowFacts& facts)
    : m_facts(facts),
      m_markLimit(markedSadLimit(facts.comparison.tile.Height(), facts.comparison.tile.Width())) {}

QString RowTexts::score(double value) const {
    return scoreText(value, m_facts.decimalSeparator);
}

QString RowTexts::passCount(int passes) {
    if (passes == 0) {
        return tr("no passes");
    }
    return tr("%n passes", nullptr, passes);
}

QString RowTexts::name() const {
    const QString result = score(m_facts.comparison.score);
    return isMarked(m_facts.comparison.score)
               ? tr("Tile %1, %2, marked.").arg(m_facts.row).arg(result)
               : tr("Tile %1, %2.").arg(m_facts.row).arg(result);
}

// Compares whole sums, so no rounding blurs the limit. With a limit of 500, a sum of 450 is "50
// under the limit of 500", 540 is "40 over", and 500 is exactly at it.
QString RowTexts::markDistance() const {
    const QLocale locale;
    const std::int32_t sad = m_facts.comparison.sad;
    const QString limit = locale.toString(m_markLimit);
    if (sad < m_markLimit) {
        return tr("%1 under the limit of %2").arg(locale.toString(m_markLimit - sad), limit);
    }
    if (sad > m_markLimit) {
        return tr("%1 over the limit of %2").arg(locale.toString(sad - m_markLimit), limit);
    }
    return tr("exactly at the limit of %1").arg(limit);
}

// Needs at least one score, for `front` and `back`; `facts` calls it only then.
QString RowTexts::acrossPasses() const {
    const std::vector<double>& scores = m_facts.scoresByPasses;
    if (!m_facts.settings.smoothTiles && !m_facts.settings.smoothTemplate) {
        return tr("the same at every pass count, as neither side is smoothed");
    }
    // A score's index is its pass count, starting with no passes, so 21 scores reach 20 passes.
    const int most = static_cast<int>(scores.size()) - 1;
    //: The score with no smoothing passes, then with the most, such as "20 passes".
    return tr("%1 with no passes, %2 with %3")
        .arg(score(scores.front()), score(scores.back()), passCount(most));
}

// Compares each pass count with the one before and names every change. Scores that are unmarked,
// marked, marked, unmarked for 0 to 3 passes gain the mark at 1 and lose it at 3. Like
// `acrossPasses`, it needs at least one score.
QString RowTexts::markAcrossPasses() const {
    const std::vector<double>& scores = m_facts.scoresByPasses;
    QStringList changes;
    for (std::size_t passes = 1; passes < scores.size(); ++passes) {
        const bool before = isMarked(scores[passes - 1]);
        const bool after = isMarked(scores[passes]);
        if (after && !before) {
            changes << tr("gains the mark at %1").arg(passCount(static_cast<int>(passes)));
        } else if (before && !after) {
            changes << tr("loses the mark at %1").arg(passCount(static_cast<int>(passes)));
        }
    }
    if (!changes.isEmpty()) {
        return SpokenText::list(changes);
    }
    // Without a change, the first score speaks for all of them.
    return isMarked(scores.front()) ? tr("marked at every pass count")
                                    : tr("not marked at any pass count");
}

QStringList RowTexts::facts() const {
    const QLocale locale;
    const int pixels = m_facts.comparison.tile.Width() * m_facts.comparison.tile.Height();
    const double meanDifference =
        pixels == 0 ? 0.0 : static_cast<double>(m_facts.comparison.sad) / pixels;
    QStringList facts{
        tr("Sum of absolute differences %1").arg(locale.toString(m_facts.comparison.sad)),
        tr("mean difference %1 gray levels per pixel").arg(locale.toString(meanDifference, 'f', 2)),
        markDistance()};
    // Without scores by pass count, both clauses are left out, as neither can be made from an
    // empty list.
    if (!m_facts.scoresByPasses.empty()) {
        facts << acrossPasses() << markAcrossPasses();
    }
    return facts;
}

QString RowTexts::description() const {
    return SpokenText::sentences(facts());
}

} // namespace niteiru
