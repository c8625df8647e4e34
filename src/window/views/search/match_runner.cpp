/*
 * Wraps the result of findMatches as shared and constant, for passing on without copies.
 */
#include "search/match_runner.h"

namespace niteiru {

std::shared_ptr<const FoundMatches> matchesFor(const MatchRequest& request) {
    return std::make_shared<const FoundMatches>(
        findMatches(request.outcome, request.measure, request.overlapLimit));
}

} // namespace niteiru
