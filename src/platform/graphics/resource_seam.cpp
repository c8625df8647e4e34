/*
 * Passes allocation and palette reports to the installed observer, or drops them when there is
 * none. Each report loads the atomic pointer once, so the null test and the call use the same
 * observer.
 */
#include "resource_seam.h"

#include <atomic>

namespace niteiru {

namespace {

// Read on every thread that allocates, written by whoever installs.
std::atomic<ResourceSeam::Observer*> installedObserver = nullptr;

} // namespace

void ResourceSeam::setObserver(Observer* observer) {
    installedObserver.store(observer);
}

void ResourceSeam::allocate() {
    if (Observer* observer = installedObserver.load()) {
        observer->allocating();
    }
}

void ResourceSeam::paletteCreated() {
    if (Observer* observer = installedObserver.load()) {
        observer->paletteCreated();
    }
}

void ResourceSeam::paletteReleased() {
    if (Observer* observer = installedObserver.load()) {
        observer->paletteReleased();
    }
}

} // namespace niteiru
