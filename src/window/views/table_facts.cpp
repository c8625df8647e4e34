/*
 * Answers two questions about the table's scores: how many are marked, and which row besides the
 * template's scores highest.
 */
#include "table_facts.h"

#include "score.h"

#include <algorithm>
#include <cstddef>

namespace niteiru {

int markedRows(const TableFacts& facts) {
    return static_cast<int>(std::count_if(facts.scores.begin(), facts.scores.end(), isMarked));
}

// Returns -1 when there is no other row. Only a strictly higher score replaces the best, so the
// first of equals wins: scores 1.0, 0.5, 0.8, 0.8 with template row 0 give row 2.
int bestOtherRow(const TableFacts& facts) {
    int best = -1;
    for (int row = 0; row < static_cast<int>(facts.scores.size()); ++row) {
        if (row != facts.settings.templateRow &&
            (best < 0 || facts.scores[static_cast<std::size_t>(row)] >
                             facts.scores[static_cast<std::size_t>(best)])) {
            best = row;
        }
    }
    return best;
}

} // namespace niteiru
