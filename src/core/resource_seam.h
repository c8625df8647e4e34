#pragma once

namespace niteiru {

// The one place where bitmap content and palettes are allocated, so that tests
// can make the k-th allocation fail the way an exhausted platform would.
class ResourceSeam {
public:
    // Called before every allocation of bitmap content or palette; throws
    // EOutOfResources("Out of system resources") when the armed countdown ends.
    static void allocate();

    // Arms the seam: the n-th allocation from now fails (n >= 1); 0 disarms.
    static void failNthAllocation(long n);
};

} // namespace niteiru
