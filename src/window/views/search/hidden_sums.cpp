/*
 * Decides whether a listed score needs its exact sum beside it, by writing the scores of the
 * measure's other listed offsets the same way and looking for an equal text with a different
 * value.
 */
#include "search/hidden_sums.h"

#include "texts/core_text.h"

#include <QCoreApplication>
#include <QLocale>

namespace niteiru {

QString hiddenSum(const SearchOutcome& outcome, SearchMeasure measure, std::size_t row,
                  const std::string& decimalSeparator) {
    const std::vector<RankedOffset>& best = outcome.best[measure];
    // The correlation has no sum to tell, and a row past the end of the list gives an empty text.
    if (measure == SearchMeasure::zncc || row >= best.size()) {
        return {};
    }
    const RankedOffset& ranked = best[row];
    const QString written = scoreText(listedScore(outcome, measure, ranked), decimalSeparator);
    for (const RankedOffset& other : best) {
        // Comparing values first passes over the offset itself and true ties, which the sum could
        // not tell apart either.
        if (other.value != ranked.value &&
            scoreText(listedScore(outcome, measure, other), decimalSeparator) == written) {
            const QString sum = QLocale().toString(static_cast<qulonglong>(ranked.value));
            return measure == SearchMeasure::sad
                       ? QCoreApplication::translate("niteiru::HiddenSums",
                                                     "Sum of absolute differences %1.")
                             .arg(sum)
                       : QCoreApplication::translate("niteiru::HiddenSums",
                                                     "Sum of squared differences %1.")
                             .arg(sum);
        }
    }
    return {};
}

} // namespace niteiru
