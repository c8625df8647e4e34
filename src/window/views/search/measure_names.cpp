/*
 * Gives the translated name of a measure, long or short. Both switches leave zncc to the return
 * after them, so a value outside the enumerators would also read as correlation.
 */
#include "search/measure_names.h"

namespace niteiru {

QString MeasureNames::whole(SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        return tr("Sum of absolute differences");
    case SearchMeasure::ssd:
        return tr("Sum of squared differences");
    case SearchMeasure::zncc:
        break;
    }
    return tr("Correlation");
}

QString MeasureNames::brief(SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        return tr("Absolute");
    case SearchMeasure::ssd:
        return tr("Squared");
    case SearchMeasure::zncc:
        break;
    }
    return tr("Correlation");
}

} // namespace niteiru
