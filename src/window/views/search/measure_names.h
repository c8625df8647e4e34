#pragma once

#include "search/search_surface.h"

#include <QCoreApplication>
#include <QString>

namespace niteiru {

// The measures' names as every window of the search writes them.
class MeasureNames {
    Q_DECLARE_TR_FUNCTIONS(niteiru::MeasureNames)

public:
    // "Sum of absolute differences", "Sum of squared differences", "Correlation".
    [[nodiscard]] static QString whole(SearchMeasure measure);
    // Short, for a column's head: "Absolute", "Squared", "Correlation".
    [[nodiscard]] static QString brief(SearchMeasure measure);
};

} // namespace niteiru
