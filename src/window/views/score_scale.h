#pragma once

#include "score.h"

#include <QColor>

namespace niteiru {

// The colour of a score from 0 to 1 on the scale that the program's views
// share: dark purple for 0 through blue and green to bright yellow for 1,
// evenly bright along the way and told apart by every kind of colour vision.
// Scores outside 0 .. 1 take the colour of the nearer end.
[[nodiscard]] QColor scoreColor(double score);

} // namespace niteiru
