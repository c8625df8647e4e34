#pragma once

#include "tile_comparison.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace niteiru {

// What a list row says in words, from its tile's comparison with the template:
// for the row's tool tip and for assistive technology, in the user's language.
class RowTexts {
    Q_DECLARE_TR_FUNCTIONS(niteiru::RowTexts)

public:
    RowTexts(int row, const TileComparison& comparison);

    // The row's name, such as "17: 0.93 #".
    [[nodiscard]] QString name() const;
    // The facts behind the result, one a line.
    [[nodiscard]] QStringList facts() const;
    // The same facts in one line.
    [[nodiscard]] QString description() const;

private:
    [[nodiscard]] QString markDistance() const;

    int m_row;
    const TileComparison& m_comparison;
    std::int32_t m_markLimit;
};

} // namespace niteiru
