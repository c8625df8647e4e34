#include "texts/table_texts.h"

#include "texts/core_text.h"
#include "texts/spoken_text.h"

#include <QStringList>

namespace niteiru {

TableTexts::TableTexts(const TableFacts& facts) : m_facts(facts) {}

QString TableTexts::templateTile() const {
    return tr("template tile %1").arg(m_facts.settings.templateRow);
}

QString TableTexts::markedCount() const {
    return tr("%1 of %2 tiles marked").arg(markedRows(m_facts)).arg(m_facts.scores.size());
}

QString TableTexts::bestOther() const {
    const std::vector<int> best = bestOtherRows(m_facts);
    if (best.empty()) {
        return {};
    }
    const QString score =
        scoreText(m_facts.scores[static_cast<std::size_t>(best.front())], m_facts.decimalSeparator);
    if (best.size() == 1) {
        //: The tile other than the template's with the highest score.
        return tr("best other tile %1 at %2").arg(best.front()).arg(score);
    }
    // A long run of ties is told by its first few and how many more.
    constexpr std::size_t MostNamed = 5;
    QStringList rows;
    for (std::size_t i = 0; i < best.size() && i < MostNamed; ++i) {
        rows << QString::number(best[i]);
    }
    if (best.size() > MostNamed + 1) {
        //: The tiles of a list that are not named, such as "75 more".
        rows << tr("%1 more").arg(best.size() - MostNamed);
    } else if (best.size() == MostNamed + 1) {
        rows << QString::number(best.back());
    }
    //: The tiles other than the template's that tie for the highest score.
    return tr("best other tiles %1 at %2").arg(SpokenText::list(rows), score);
}

} // namespace niteiru
