#pragma once

#include "bitmap.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace niteiru {

// Why a list row scores what it does: the template and the row's tile as they
// are compared, where they differ, and the numbers behind the row's result.
class DifferenceView {
    Q_DECLARE_TR_FUNCTIONS(niteiru::DifferenceView)

public:
    // Compares `tile`, the tile of `row` as its row shows it, with `templ`, the
    // template as Image2 shows it; `decimalSeparator` is the one the list uses.
    DifferenceView(int row, const TBitmap& tile, const TBitmap& templ,
                   const QString& decimalSeparator);

    [[nodiscard]] int row() const { return m_row; }
    [[nodiscard]] const TBitmap& templateBitmap() const { return m_template; }
    [[nodiscard]] const TBitmap& tileBitmap() const { return m_tile; }
    [[nodiscard]] const TBitmap& differenceBitmap() const { return m_difference; }

    // The result text as the row shows it, such as "0.93#".
    [[nodiscard]] const QString& resultText() const { return m_resultText; }
    [[nodiscard]] std::int32_t sad() const { return m_sad; }
    // The sum of absolute differences per pixel, in gray levels.
    [[nodiscard]] double meanDifference() const;
    // The largest sum that still gets "#".
    [[nodiscard]] std::int32_t markLimit() const { return m_markLimit; }

    // The three pictures' captions, left to right, in the user's language.
    [[nodiscard]] QStringList captions() const;
    // The numbers, one fact a line, in the user's language.
    [[nodiscard]] QStringList lines() const;
    // The same facts in one line, for assistive technology.
    [[nodiscard]] QString description() const;

private:
    [[nodiscard]] QString markDistanceText() const;

    int m_row;
    TBitmap m_template;
    TBitmap m_tile;
    TBitmap m_difference;
    QString m_resultText;
    std::int32_t m_sad;
    std::int32_t m_markLimit;
};

} // namespace niteiru
