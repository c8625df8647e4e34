/*
 * Turns one tile's comparison with the template into translated wording. The constructor works out
 * the SAD limit for the mark from the tile's size, and markDistance() measures the row's SAD
 * against it. facts() gathers the separate lines, and description() joins those same lines into
 * one.
 */
#include "row_texts.h"

#include "core_text.h"
#include "difference.h"

#include <QLocale>

namespace niteiru {

// Keeps a reference to the comparison, so that must outlive this object.
RowTexts::RowTexts(int row, const TileComparison& comparison)
    : m_row(row), m_comparison(comparison),
      m_markLimit(markedSadLimit(comparison.tile.Height(), comparison.tile.Width())) {}

QString RowTexts::name() const {
    // Drops the result text's last character without looking at it, whereas facts() trims
    // whitespace.
    const QString result = fromCoreText(m_comparison.resultText).chopped(1);
    const QString marker = m_comparison.marked ? QStringLiteral(" #") : QString();
    return QStringLiteral("%1: %2%3").arg(m_row).arg(result, marker);
}

QString RowTexts::markDistance() const {
    const QLocale locale;
    const std::int32_t sad = m_comparison.sad;
    const QString limit = locale.toString(m_markLimit);
    // With a limit of 500, a SAD of 470 gives 30 under; equality has its own wording.
    if (sad < m_markLimit) {
        return tr("%1 under the limit for “#” (%2)").arg(locale.toString(m_markLimit - sad), limit);
    }
    if (sad > m_markLimit) {
        return tr("%1 over the limit for “#” (%2)").arg(locale.toString(sad - m_markLimit), limit);
    }
    return tr("Exactly at the limit for “#” (%1)").arg(limit);
}

QStringList RowTexts::facts() const {
    const QLocale locale;
    const int pixels = m_comparison.tile.Width() * m_comparison.tile.Height();
    const double meanDifference =
        pixels == 0 ? 0.0 : static_cast<double>(m_comparison.sad) / pixels;
    return {tr("Result: %1").arg(fromCoreText(m_comparison.resultText).trimmed()),
            tr("Sum of absolute differences (SAD): %1").arg(locale.toString(m_comparison.sad)),
            tr("Mean difference: %1 gray levels per pixel")
                .arg(locale.toString(meanDifference, 'f', 2)),
            markDistance()};
}

QString RowTexts::description() const {
    //: Joins the facts of a list row's description.
    return facts().join(tr("; "));
}

} // namespace niteiru
