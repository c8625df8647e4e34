// Feeds arbitrary bytes to the picture block reader and stops at the first
// block for which it does not do what picture_block_check.h says it owes.

#include "picture_block_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const niteiru::fuzzing::PictureBlockOutcome outcome =
        niteiru::fuzzing::checkPictureBlock(std::span<const std::uint8_t>(data, size));
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "picture reader fault: %s\n", outcome.fault.c_str());
        std::abort();
    }
    return 0;
}
