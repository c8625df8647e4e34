#pragma once

#include "search/search_surface.h"

#include <QString>

namespace niteiru {

// A measure as the saved sheets name it in their heads and fields: "SAD",
// "SSD", "correlation".
[[nodiscard]] QString sheetNameOf(SearchMeasure measure);

} // namespace niteiru
