#pragma once

// Test seam: what tests arm and read in the resource seam. Nothing in the
// program includes this header.

namespace niteiru::resource_seam_testing {

// Arms the seam: the n-th allocation from now fails (n >= 1); 0 disarms.
void failNthAllocation(long n);

// Allocations of bitmap content and palettes since the program started,
// failed ones included.
[[nodiscard]] long allocationCount();

// Palettes made and destroyed since the program started.
[[nodiscard]] long palettesCreated();
[[nodiscard]] long palettesReleased();

} // namespace niteiru::resource_seam_testing
