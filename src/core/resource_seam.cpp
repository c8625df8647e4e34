#include "resource_seam.h"

#include "errors.h"

namespace niteiru {

namespace {

// Allocations left until the armed failure; 0 while disarmed. The program runs
// on one thread, so a plain counter is enough.
long allocationsUntilFailure = 0;

} // namespace

void ResourceSeam::allocate() {
    if (allocationsUntilFailure == 0) {
        return;
    }
    if (--allocationsUntilFailure == 0) {
        throw EOutOfResources("Out of system resources");
    }
}

void ResourceSeam::failNthAllocation(long n) {
    allocationsUntilFailure = n > 0 ? n : 0;
}

} // namespace niteiru
