// The fuzzer's seeds for the picture reader, and the built-in picture,
// replayed in every build of the tests (release and sanitizers alike) against
// what the fuzzer checks: each is read or refused with EInvalidGraphic, never
// anything else. Seeds whose names begin with "valid_" hold pictures; the
// others are refused.

#include "picture_block_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(FuzzCorpusTest, EverySeedIsReadOrRefusedAsTheFuzzerChecks) {
    std::vector<fs::path> seeds;
    for (const fs::directory_entry& entry : fs::directory_iterator(NITEIRU_FUZZ_CORPUS)) {
        seeds.push_back(entry.path());
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 12u) << "the seeds in " NITEIRU_FUZZ_CORPUS " are missing";
    seeds.emplace_back(NITEIRU_SOURCE_PICTURE);
    for (const fs::path& seed : seeds) {
        const std::string name = seed.filename().string();
        SCOPED_TRACE(name);
        // Exactly the file's size, so that the sanitizer build catches any read
        // past its end.
        const std::vector<std::uint8_t> block = contentsOf(seed);
        ASSERT_FALSE(block.empty());
        const niteiru::fuzzing::PictureBlockOutcome outcome =
            niteiru::fuzzing::checkPictureBlock(block);
        EXPECT_EQ(outcome.fault, "");
        const bool picture = name.starts_with("valid_") || seed == fs::path(NITEIRU_SOURCE_PICTURE);
        EXPECT_EQ(outcome.read, picture);
    }
}

} // namespace
