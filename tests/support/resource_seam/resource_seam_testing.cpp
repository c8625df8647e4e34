#include "resource_seam_testing.h"

#include "errors.h"
#include "resource_seam.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace niteiru::resource_seam_testing {

namespace {

// The allocations that this thread made.
thread_local long allocationsHere = 0;

class CountingObserver : public ResourceSeam::Observer {
public:
    CountingObserver() { ResourceSeam::setObserver(this); }
    ~CountingObserver() override { ResourceSeam::setObserver(nullptr); }
    CountingObserver(const CountingObserver&) = delete;
    CountingObserver& operator=(const CountingObserver&) = delete;

    void allocating() override {
        ++allocationsHere;
        ++m_allocations;
        if (countDownToFailure()) {
            throw EOutOfResources("Out of system resources");
        }
    }
    void paletteCreated() override { ++m_paletteCreations; }
    void paletteReleased() override { ++m_paletteReleases; }

    void arm(long n, bool elsewhere) {
        const std::scoped_lock lock(m_arming);
        m_untilFailure = n > 0 ? n : 0;
        m_armedOn = std::this_thread::get_id();
        m_elsewhere = elsewhere;
    }

    [[nodiscard]] long allocations() const { return m_allocations; }
    [[nodiscard]] long paletteCreations() const { return m_paletteCreations; }
    [[nodiscard]] long paletteReleases() const { return m_paletteReleases; }

private:
    // Whether this allocation is the one armed to fail; disarms when it is.
    bool countDownToFailure() {
        const std::scoped_lock lock(m_arming);
        if (m_untilFailure == 0 || (std::this_thread::get_id() == m_armedOn) == m_elsewhere) {
            return false;
        }
        return --m_untilFailure == 0;
    }

    std::atomic<long> m_allocations = 0;
    std::atomic<long> m_paletteCreations = 0;
    std::atomic<long> m_paletteReleases = 0;
    std::mutex m_arming;
    // The allocations to go until the armed one, 0 while disarmed, counted on
    // the thread that armed or, `m_elsewhere`, on all the others.
    long m_untilFailure = 0;
    std::thread::id m_armedOn;
    bool m_elsewhere = false;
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
    observer().arm(n, /*elsewhere=*/false);
}

void failNthAllocationElsewhere(long n) {
    observer().arm(n, /*elsewhere=*/true);
}

long allocationCount() {
    observer();
    return allocationsHere;
}

long allocationCountElsewhere() {
    return observer().allocations() - allocationCount();
}

long palettesCreated() {
    return observer().paletteCreations();
}

long palettesReleased() {
    return observer().paletteReleases();
}

} // namespace niteiru::resource_seam_testing
