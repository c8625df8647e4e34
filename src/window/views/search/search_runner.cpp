/*
 * Wraps the finished search in a shared const outcome, so holders share one unchanging result.
 */
#include "search/search_runner.h"

namespace niteiru {

std::shared_ptr<const SearchOutcome> searchFor(const SearchRequest& request) {
    return std::make_shared<const SearchOutcome>(
        searchEveryMeasure(request.picture, request.settings, ListedOffsets));
}

} // namespace niteiru
