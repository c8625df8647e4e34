#pragma once

#include "search/tolerance_chart.h"

#include <QByteArray>

namespace niteiru {

// The tolerance chart's curves as CSV (csv_text): a header line, then a line
// for each step with the disturbance's name as the command line spells it,
// its value, and for each measure the own place's score, the best elsewhere
// and where that lies (empty where nothing lies elsewhere), then the swept
// disturbance's setting now. Numbers are written with a point and as many
// digits as read back the same value.
[[nodiscard]] QByteArray toleranceCurvesAsCsv(const ToleranceCurves& curves);

} // namespace niteiru
