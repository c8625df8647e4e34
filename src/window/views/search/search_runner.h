#pragma once

#include "bitmap.h"
#include "search/newest_runner.h"
#include "search/offset_search.h"
#include "search/search_outcome.h"

#include <memory>

namespace niteiru {

// A search of a copy of the picture with the settings.
struct SearchRequest {
    TBitmap picture;
    SearchSettings settings;
};

// Searches off the interface thread, the newest search asked for the one shown.
using SearchRunner = NewestRunner<SearchRequest, std::shared_ptr<const SearchOutcome>>;

// Every measure's search of `request`, with the offsets the window lists.
[[nodiscard]] std::shared_ptr<const SearchOutcome> searchFor(const SearchRequest& request);

} // namespace niteiru
