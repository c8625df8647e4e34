#include "difference_view.h"

#include "difference.h"
#include "score.h"

#include <QLocale>

namespace niteiru {

DifferenceView::DifferenceView(int row, const TBitmap& tile, const TBitmap& templ,
                               const QString& decimalSeparator)
    : m_row(row), m_template(templ), m_tile(tile),
      m_difference(niteiru::differenceBitmap(tile, templ)),
      m_sad(sumOfAbsoluteDifferences(tile, templ)),
      m_markLimit(markedSadLimit(tile.Height(), tile.Width())) {
    const double score = similarityScore(m_sad, tile.Height(), tile.Width());
    m_resultText =
        QString::fromStdString(niteiru::resultText(score, decimalSeparator.toStdString()));
}

double DifferenceView::meanDifference() const {
    const int pixels = m_tile.Width() * m_tile.Height();
    return pixels == 0 ? 0.0 : static_cast<double>(m_sad) / pixels;
}

QStringList DifferenceView::captions() const {
    return {tr("Template"), tr("Tile %1").arg(m_row), tr("Difference")};
}

QString DifferenceView::markDistanceText() const {
    const QLocale locale;
    const QString limit = locale.toString(m_markLimit);
    if (m_sad < m_markLimit) {
        return tr("%1 under the limit for “#” (%2)")
            .arg(locale.toString(m_markLimit - m_sad), limit);
    }
    if (m_sad > m_markLimit) {
        return tr("%1 over the limit for “#” (%2)")
            .arg(locale.toString(m_sad - m_markLimit), limit);
    }
    return tr("Exactly at the limit for “#” (%1)").arg(limit);
}

QStringList DifferenceView::lines() const {
    const QLocale locale;
    return {tr("Result: %1").arg(m_resultText.trimmed()),
            tr("Sum of absolute differences (SAD): %1").arg(locale.toString(m_sad)),
            tr("Mean difference: %1 gray levels per pixel")
                .arg(locale.toString(meanDifference(), 'f', 2)),
            markDistanceText()};
}

QString DifferenceView::description() const {
    //: Joins the facts of a list row's description.
    return lines().join(tr("; "));
}

} // namespace niteiru
