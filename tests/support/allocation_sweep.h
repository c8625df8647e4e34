#pragma once

#include <functional>

namespace niteiru::drive {

// How many allocations `action` makes on this thread, counted through the
// resource seam, and how many other threads make meanwhile (the search's
// worker, when `action` waits for a search). The count only says how far to
// sweep: nothing depends on which allocation is which.
[[nodiscard]] long allocationsOf(const std::function<void()>& action);
[[nodiscard]] long allocationsElsewhereOf(const std::function<void()>& action);

// Runs `failAt(n)` for every n from 1 to `count`, saying how many there are,
// and stops at the first n after which the test has failed, saying which.
void sweepAllocations(long count, const std::function<void(long)>& failAt);

// sweepAllocations for `most` of the n from 1 to `count` (all of them when
// there are no more), spread evenly from the first to the last: for a state
// whose every step is slow, where most of the allocations are one view's
// work done alike over and over.
void sweepSpreadAllocations(long count, long most, const std::function<void(long)>& failAt);

} // namespace niteiru::drive
