#include "difference_view.h"

#include "difference.h"
#include "row_texts.h"

#include <utility>

namespace niteiru {

DifferenceView::DifferenceView(int row, TileComparison comparison)
    : m_row(row), m_comparison(std::move(comparison)),
      m_difference(niteiru::differenceBitmap(m_comparison.tile, m_comparison.templ)) {}

QString DifferenceView::name() const {
    return RowTexts(m_row, m_comparison).name();
}

QStringList DifferenceView::captions() const {
    return {tr("Template"), tr("Tile %1").arg(m_row), tr("Difference")};
}

QStringList DifferenceView::lines() const {
    return RowTexts(m_row, m_comparison).facts();
}

} // namespace niteiru
