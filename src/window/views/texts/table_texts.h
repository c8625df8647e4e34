#pragma once

#include "feed/table_facts.h"

#include <QCoreApplication>
#include <QString>

namespace niteiru {

// What the whole table says in words, from its facts: for the template's tool
// tip and the score map, in the user's language, written to be spoken.
class TableTexts {
    Q_DECLARE_TR_FUNCTIONS(niteiru::TableTexts)

public:
    explicit TableTexts(const TableFacts& facts);

    // "template tile 12"
    [[nodiscard]] QString templateTile() const;
    // "93 of 108 tiles marked"
    [[nodiscard]] QString markedCount() const;
    // "best other tile 9 at 0.97", or with ties "best other tiles 25, 34 and
    // 43 at 0.90", the first five of a longer run named and the rest counted
    // ("10, 11, 13, 14, 19 and 75 more"); empty when there is no other tile.
    [[nodiscard]] QString bestOther() const;

private:
    const TableFacts& m_facts;
};

} // namespace niteiru
