#pragma once

// What tests arm and read in the resource seam: an observer of the seam,
// installed at the first call of any of these.

namespace niteiru::resource_seam_testing {

// Arms the seam: the n-th allocation from now fails with
// EOutOfResources("Out of system resources") (n >= 1); 0 disarms.
void failNthAllocation(long n);

// Allocations of bitmap content and palettes since the observer was
// installed, failed ones included.
[[nodiscard]] long allocationCount();

// Palettes made and destroyed since the observer was installed.
[[nodiscard]] long palettesCreated();
[[nodiscard]] long palettesReleased();

} // namespace niteiru::resource_seam_testing
