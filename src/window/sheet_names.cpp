/*
 * Maps a search measure to a fixed, untranslated name; zncc leaves the switch for the last return.
 */
#include "sheet_names.h"

namespace niteiru {

QString sheetNameOf(SearchMeasure measure) {
    switch (measure) {
    case SearchMeasure::sad:
        return QStringLiteral("SAD");
    case SearchMeasure::ssd:
        return QStringLiteral("SSD");
    case SearchMeasure::zncc:
        break;
    }
    return QStringLiteral("correlation");
}

} // namespace niteiru
