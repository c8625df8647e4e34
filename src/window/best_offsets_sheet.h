#pragma once

#include "search/search_outcome.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace niteiru {

// The search window's table of best offsets as a spreadsheet pastes it into
// columns: a header line, then one line for each of the table's rows, the
// fields separated by tabs. Each measure (SAD, SSD, the correlation) gives
// four fields: the offset's rank (offsets of one value share it, so the
// measures' ranks differ where they tie), x, y and the score as the table
// writes it, with `decimalSeparator`.
[[nodiscard]] QString bestOffsetsAsTabSeparated(const SearchOutcome& outcome,
                                                const std::string& decimalSeparator);

// The same as comma-separated values (csvText), the header line first, each
// line followed by what the search was made with: the template, the pass
// count, what is smoothed, the template's brightness and the picture's
// noise. The score always with a full stop.
[[nodiscard]] QByteArray bestOffsetsAsCsv(const SearchOutcome& outcome);

} // namespace niteiru
