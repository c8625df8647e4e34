#include "resource_seam.h"

namespace niteiru {

namespace {

// The program runs on one thread, so a plain pointer is enough.
ResourceSeam::Observer* installedObserver = nullptr;

} // namespace

void ResourceSeam::setObserver(Observer* observer) {
    installedObserver = observer;
}

void ResourceSeam::allocate() {
    if (installedObserver != nullptr) {
        installedObserver->allocating();
    }
}

void ResourceSeam::paletteCreated() {
    if (installedObserver != nullptr) {
        installedObserver->paletteCreated();
    }
}

void ResourceSeam::paletteReleased() {
    if (installedObserver != nullptr) {
        installedObserver->paletteReleased();
    }
}

} // namespace niteiru
