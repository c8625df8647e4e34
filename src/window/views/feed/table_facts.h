#pragma once

#include "bitmap.h"
#include "comparison_settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace niteiru {

// Every row of the list against the template, as the rows show them now: what
// the score map and the template's tool tip tell of the whole picture.
struct TableFacts {
    ComparisonSettings settings;
    // The decimal separator that the rows write their scores with.
    std::string decimalSeparator;
    // The template as captured, before any pass, and as compared.
    TBitmap capturedTemplate;
    TBitmap templ;
    // Element i: row i's sum of absolute differences, and its score.
    std::vector<std::int32_t> sads;
    std::vector<double> scores;
    // The largest sum a tile can have: its pixels times 255.
    std::int32_t largestSad = 0;
};

// How many rows carry the mark.
[[nodiscard]] int markedRows(const TableFacts& facts);

// The rows other than the template's with the highest score, in order: one,
// or all that tie for it; none when there is no other row.
[[nodiscard]] std::vector<int> bestOtherRows(const TableFacts& facts);

} // namespace niteiru
