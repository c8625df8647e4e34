#include "resource_seam_testing.h"

#include "errors.h"
#include "resource_seam.h"

namespace niteiru::resource_seam_testing {

namespace {

class CountingObserver : public ResourceSeam::Observer {
public:
    CountingObserver() { ResourceSeam::setObserver(this); }
    ~CountingObserver() override { ResourceSeam::setObserver(nullptr); }
    CountingObserver(const CountingObserver&) = delete;
    CountingObserver& operator=(const CountingObserver&) = delete;

    void allocating() override {
        ++m_allocations;
        if (m_untilFailure > 0 && --m_untilFailure == 0) {
            throw EOutOfResources("Out of system resources");
        }
    }
    void paletteCreated() override { ++m_paletteCreations; }
    void paletteReleased() override { ++m_paletteReleases; }

    long m_untilFailure = 0; // 0 while disarmed
    long m_allocations = 0;
    long m_paletteCreations = 0;
    long m_paletteReleases = 0;
};

// Installed before the first bitmap of a test that asks, and kept to the end.
CountingObserver& observer() {
    static CountingObserver installed;
    return installed;
}

// Installed before main, so that every palette of the program is counted.
[[maybe_unused]] const bool installedAtStart = (observer(), true);

} // namespace

void failNthAllocation(long n) {
    observer().m_untilFailure = n > 0 ? n : 0;
}

long allocationCount() {
    return observer().m_allocations;
}

long palettesCreated() {
    return observer().m_paletteCreations;
}

long palettesReleased() {
    return observer().m_paletteReleases;
}

} // namespace niteiru::resource_seam_testing
