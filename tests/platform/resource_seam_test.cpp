// The tests' side of the resource seam, as the sweeps rely on it: a failure
// armed for one thread's allocations is met there only, and each thread's
// allocations are counted apart from the others'.

#include "errors.h"
#include "resource_seam_testing.h"

#include "gray_bitmaps.h"

#include <gtest/gtest.h>

#include <thread>

using namespace niteiru;
using namespace niteiru::test;

namespace {

// Writes into a copy of `shared`, which makes the copy's own pixels first:
// whether that went through.
bool writeIntoCopy(const TBitmap& shared) {
    TBitmap copy = shared;
    try {
        copy.ScanLine(0)[0] = 1;
        return true;
    } catch (const EOutOfResources&) {
        return false;
    }
}

// writeIntoCopy on a thread of its own.
bool writeIntoCopyElsewhere(const TBitmap& shared) {
    bool written = false;
    std::thread([&] { written = writeIntoCopy(shared); }).join();
    return written;
}

TEST(ResourceSeamTest, AFailureArmedHereIsMetHereOnly) {
    const TBitmap shared = grayWorkBitmap(uniformValues(4, 4, 9));
    const long here = resource_seam_testing::allocationCount();
    const long elsewhere = resource_seam_testing::allocationCountElsewhere();
    resource_seam_testing::failNthAllocation(1);
    EXPECT_TRUE(writeIntoCopyElsewhere(shared));
    EXPECT_EQ(resource_seam_testing::allocationCount(), here);
    EXPECT_GT(resource_seam_testing::allocationCountElsewhere(), elsewhere);
    EXPECT_FALSE(writeIntoCopy(shared));
    EXPECT_TRUE(writeIntoCopy(shared));
    resource_seam_testing::failNthAllocation(0);
}

TEST(ResourceSeamTest, AFailureArmedElsewhereIsMetOnAnotherThreadOnly) {
    const TBitmap shared = grayWorkBitmap(uniformValues(4, 4, 9));
    const long elsewhere = resource_seam_testing::allocationCountElsewhere();
    resource_seam_testing::failNthAllocationElsewhere(1);
    EXPECT_TRUE(writeIntoCopy(shared));
    EXPECT_EQ(resource_seam_testing::allocationCountElsewhere(), elsewhere);
    EXPECT_FALSE(writeIntoCopyElsewhere(shared));
    EXPECT_TRUE(writeIntoCopyElsewhere(shared));
    resource_seam_testing::failNthAllocation(0);
}

} // namespace
