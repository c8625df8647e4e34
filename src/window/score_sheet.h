#pragma once

#include "feed/table_facts.h"
#include "search/offset_search.h"

#include <QByteArray>
#include <QString>

namespace niteiru {

// Every row of the list as a spreadsheet pastes it into columns: a header
// line "tile, SAD, score, marked" and one line a tile in tile order, the
// fields separated by tabs; the score as its row writes it, with the rows'
// decimal separator, and "yes" or "no" for the mark.
[[nodiscard]] QString scoresAsTabSeparated(const TableFacts& facts);

// The same as comma-separated values (csvText) that a spreadsheet or a CSV
// reader takes as it is: the header line first, then one line a tile, every
// line with the same eight fields, the four above and the picture's name,
// the template, the pass count and what is smoothed, so that each line
// tells what it was scored with wherever it goes. The score always with a
// full stop, as every reader of CSV reads it.
[[nodiscard]] QByteArray scoresAsCsv(const TableFacts& facts, const QString& pictureName);

// What the passes smooth, as the command line names it: "both", "tiles",
// "template" or "none".
[[nodiscard]] QString smoothedSidesName(const ComparisonSettings& settings);
// The same for a search: the picture smoothed as one is named "tiles", as
// the rows' smoothed tiles are.
[[nodiscard]] QString smoothedSidesName(const SearchSettings& settings);

} // namespace niteiru
