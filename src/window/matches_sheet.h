#pragma once

#include "search/found_matches.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace niteiru {

// Every match of `found` that reaches `threshold`, the best first, as a
// spreadsheet pastes it into columns: a header line, then one line a match
// with its rank, x, y, score as the list writes it with `decimalSeparator`,
// the measure's sum (empty for the correlation) and the sub-pixel x and y to
// a tenth, the fields separated by tabs.
[[nodiscard]] QString matchesAsTabSeparated(const FoundMatches& found, double threshold,
                                            const std::string& decimalSeparator);

// The same as comma-separated values (csvText), the header line first, each
// line followed by what the matches were found with: the measure, the
// threshold, the most overlap, the template's rectangle, the pass count,
// what is smoothed, the template's brightness and the picture's noise.
// Numbers always with a full stop.
[[nodiscard]] QByteArray matchesAsCsv(const FoundMatches& found, double threshold);

} // namespace niteiru
