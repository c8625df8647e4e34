#include "table_texts.h"

#include "core_text.h"
#include "spoken_text.h"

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
    const QString score = scoreText(m_facts.scores[static_cast<std::size_t>(best.front())],
                                    m_facts.settings.decimalSeparator);
    if (best.size() == 1) {
        //: The tile other than the template's with the highest score.
        return tr("best other tile %1 at %2").arg(best.front()).arg(score);
    }
    QStringList rows;
    for (const int row : best) {
        rows << QString::number(row);
    }
    //: The tiles other than the template's that tie for the highest score.
    return tr("best other tiles %1 at %2").arg(SpokenText::list(rows), score);
}

} // namespace niteiru
