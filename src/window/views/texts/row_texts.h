#pragma once

#include "feed/row_facts.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace niteiru {

// What a list row says in words, from its facts: for the row's tool tip and
// for assistive technology, in the user's language. Written to be spoken:
// words where the row shows a symbol, commas and full stops only.
class RowTexts {
    Q_DECLARE_TR_FUNCTIONS(niteiru::RowTexts)

public:
    explicit RowTexts(const RowFacts& facts);

    // The row's name, such as "Tile 17, 0.93, marked.".
    [[nodiscard]] QString name() const;
    // The facts behind the result, a clause each: the sum of absolute
    // differences, the mean difference, the distance from the mark's limit,
    // the scores with no passes and with the most, and where the mark comes
    // and goes.
    [[nodiscard]] QStringList facts() const;
    // The same facts, a sentence each.
    [[nodiscard]] QString description() const;

    // A score as the row writes it, without the mark.
    [[nodiscard]] QString score(double value) const;
    // A number of passes in words: "no passes", "1 pass", "20 passes".
    [[nodiscard]] static QString passCount(int passes);

private:
    [[nodiscard]] QString markDistance() const;
    [[nodiscard]] QString acrossPasses() const;
    [[nodiscard]] QString markAcrossPasses() const;

    const RowFacts& m_facts;
    std::int32_t m_markLimit;
};

} // namespace niteiru
