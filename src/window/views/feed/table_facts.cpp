/*
 * Works out the marked count and the best rows from the scores in a TableFacts, without changing
 * it.
 */
#include "feed/table_facts.h"

#include "score.h"

#include <algorithm>
#include <cstddef>

namespace niteiru {

int markedRows(const TableFacts& facts) {
    return static_cast<int>(std::count_if(facts.scores.begin(), facts.scores.end(), isMarked));
}

// One pass keeps the rows that tie for the highest score so far. With template row 0 and scores
// 1.0, 0.8, 0.9, 0.9, row 1 enters, row 2 displaces it and row 3 joins: the result is 2, 3.
std::vector<int> bestOtherRows(const TableFacts& facts) {
    std::vector<int> best;
    for (int row = 0; row < static_cast<int>(facts.scores.size()); ++row) {
        if (row == facts.settings.templateRow) {
            continue;
        }
        const double score = facts.scores[static_cast<std::size_t>(row)];
        if (!best.empty()) {
            const double bestScore = facts.scores[static_cast<std::size_t>(best.front())];
            if (score < bestScore) {
                continue;
            }
            if (score > bestScore) {
                best.clear();
            }
        }
        best.push_back(row);
    }
    return best;
}

} // namespace niteiru
