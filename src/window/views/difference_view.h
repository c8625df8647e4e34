#pragma once

#include "bitmap.h"
#include "tile_comparison.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace niteiru {

// Why a list row scores what it does: the template and the row's tile as they
// were compared, where they differ, and the facts behind the row's result.
class DifferenceView {
    Q_DECLARE_TR_FUNCTIONS(niteiru::DifferenceView)

public:
    DifferenceView(int row, TileComparison comparison);

    [[nodiscard]] const TBitmap& templateBitmap() const { return m_comparison.templ; }
    [[nodiscard]] const TBitmap& tileBitmap() const { return m_comparison.tile; }
    [[nodiscard]] const TBitmap& differenceBitmap() const { return m_difference; }

    // The row's name, as assistive technology reads the row.
    [[nodiscard]] QString name() const;
    // The three pictures' captions, left to right, in the user's language.
    [[nodiscard]] QStringList captions() const;
    // The facts, one a line, in the user's language.
    [[nodiscard]] QStringList lines() const;

private:
    int m_row;
    TileComparison m_comparison;
    TBitmap m_difference;
};

} // namespace niteiru
