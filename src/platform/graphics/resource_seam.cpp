#include "resource_seam.h"

#include "errors.h"
#include "resource_seam_testing.h"

namespace niteiru {

namespace {

// The program runs on one thread, so plain counters are enough.
long allocationsUntilFailure = 0; // 0 while disarmed
long allocations = 0;
long paletteCreations = 0;
long paletteReleases = 0;

} // namespace

void ResourceSeam::allocate() {
    ++allocations;
    if (allocationsUntilFailure == 0) {
        return;
    }
    if (--allocationsUntilFailure == 0) {
        throw EOutOfResources("Out of system resources");
    }
}

void ResourceSeam::paletteCreated() {
    ++paletteCreations;
}

void ResourceSeam::paletteReleased() {
    ++paletteReleases;
}

// The seam that tests arm and read, shipped with the library: a disarmed seam
// costs a counter and a comparison per allocation.
namespace resource_seam_testing {

void failNthAllocation(long n) {
    allocationsUntilFailure = n > 0 ? n : 0;
}

long allocationCount() {
    return allocations;
}

long palettesCreated() {
    return paletteCreations;
}

long palettesReleased() {
    return paletteReleases;
}

} // namespace resource_seam_testing

} // namespace niteiru
