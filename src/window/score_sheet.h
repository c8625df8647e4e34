#pragma once

#include "table_facts.h"

#include <QByteArray>
#include <QString>

namespace niteiru {

// Every row of the list as a spreadsheet pastes it into columns: a header
// line "tile, SAD, score, marked" and one line a tile in tile order, the
// fields separated by tabs; the score as its row writes it, with the rows'
// decimal separator, and "yes" or "no" for the mark.
[[nodiscard]] QString scoresAsTabSeparated(const TableFacts& facts);

// The same as comma-separated values (RFC 4180, UTF-8, lines ending in CR
// LF, every line of four fields), after lines that name the picture and the
// settings; the score always with a full stop, as every reader of CSV reads it.
[[nodiscard]] QByteArray scoresAsCsv(const TableFacts& facts, const QString& pictureName);

} // namespace niteiru
