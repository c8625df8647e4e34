#pragma once

// What tests arm and read in the resource seam: an observer of the seam,
// installed before main on the main thread, which the tests and the window
// run on.
//
// Allocations are counted, and an armed failure is met, apart for the thread
// that asks (the test's own, the interface thread) and for all the others
// together (the search's worker, which runs one search at a time). A sweep of
// what the interface does is so the same however a search on a worker thread
// interleaves with it, and a sweep of one search's own allocations is the
// same whichever worker thread runs it.

namespace niteiru::resource_seam_testing {

// Arms the seam: the n-th allocation from now on the calling thread fails
// with EOutOfResources("Out of system resources") (n >= 1); 0 disarms, as
// does arming the other kind.
void failNthAllocation(long n);

// Arms the seam as failNthAllocation does, for the n-th allocation from now
// on any thread but the calling one.
void failNthAllocationElsewhere(long n);

// Allocations of bitmap content and palettes made since the observer was
// installed, failed ones included: on the calling thread, and on every other.
[[nodiscard]] long allocationCount();
[[nodiscard]] long allocationCountElsewhere();

// Palettes made and destroyed since the observer was installed, on any thread.
[[nodiscard]] long palettesCreated();
[[nodiscard]] long palettesReleased();

} // namespace niteiru::resource_seam_testing
