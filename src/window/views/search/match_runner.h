#pragma once

#include "search/found_matches.h"
#include "search/newest_runner.h"

#include <memory>

namespace niteiru {

// The matches of a search's outcome in a measure, boxes overlapping by at
// most the limit.
struct MatchRequest {
    std::shared_ptr<const SearchOutcome> outcome;
    SearchMeasure measure = SearchMeasure::sad;
    double overlapLimit = 0.0;
};

// Finds matches off the interface thread as searches are run.
using MatchRunner = NewestRunner<MatchRequest, std::shared_ptr<const FoundMatches>>;

// The matches `request` asks for.
[[nodiscard]] std::shared_ptr<const FoundMatches> matchesFor(const MatchRequest& request);

} // namespace niteiru
