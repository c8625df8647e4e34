/*
 * Counts an action's allocations as the difference between two readings of a running counter, then
 * calls a test step once for each allocation chosen to fail. The sweeps only pass the number on;
 * arming the failure is left to `failAt`.
 */
#include "allocation_sweep.h"

#include "resource_seam_testing.h"

#include <QTest>

#include <cstdio>

namespace niteiru::drive {

long allocationsOf(const std::function<void()>& action) {
    const long before = resource_seam_testing::allocationCount();
    action();
    return resource_seam_testing::allocationCount() - before;
}

long allocationsElsewhereOf(const std::function<void()>& action) {
    const long before = resource_seam_testing::allocationCountElsewhere();
    action();
    return resource_seam_testing::allocationCountElsewhere() - before;
}

void sweepAllocations(long count, const std::function<void(long)>& failAt) {
    std::printf("%s: %ld allocations to fail in turn\n", QTest::currentDataTag(), count);
    for (long n = 1; n <= count; ++n) {
        failAt(n);
        if (QTest::currentTestFailed()) {
            qInfo("with allocation %ld of %ld set to fail", n, count);
            return;
        }
    }
}

void sweepSpreadAllocations(long count, long most, const std::function<void(long)>& failAt) {
    // Below 2, the spacing's divisor most - 1 would be zero or negative.
    if (count <= most || most < 2) {
        sweepAllocations(count, failAt);
        return;
    }
    std::printf("%s: %ld of %ld allocations to fail in turn, spread evenly\n",
                QTest::currentDataTag(), most, count);
    for (long i = 0; i < most; ++i) {
        // Adding half the divisor rounds to the nearest step, and both ends are hit exactly: 4 of
        // 8 gives 1, 3, 6, 8.
        const long n = 1 + (i * (count - 1) + (most - 1) / 2) / (most - 1);
        failAt(n);
        if (QTest::currentTestFailed()) {
            qInfo("with allocation %ld of %ld set to fail", n, count);
            return;
        }
    }
}

} // namespace niteiru::drive
