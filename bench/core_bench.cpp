#include "core/bitmap.h"
#include "core/picture_block.h"
#include "core/score.h"
#include "core/smoothing.h"
#include "core/tiles.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

using namespace niteiru;

namespace {

// A gray picture of the built-in picture's size, for when its file is missing.
TBitmap syntheticPicture() {
    TLogPalette record;
    record.palVersion = 0x300;
    record.palNumEntries = 256;
    for (std::size_t g = 0; g < record.palPalEntry.size(); ++g) {
        const auto level = static_cast<std::uint8_t>(g);
        record.palPalEntry[g] = {level, level, level, 0};
    }
    TBitmap picture = TBitmap::create8bit(PictureWidth, PictureHeight, CreatePalette(record));
    std::mt19937 random(7);
    for (int y = 0; y < PictureHeight; ++y) {
        std::uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < PictureWidth; ++x) {
            row[x] = static_cast<std::uint8_t>(random());
        }
    }
    return picture;
}

TBitmap sourcePicture() {
    std::ifstream file(NITEIRU_SOURCE_PICTURE, std::ios::binary);
    if (!file) {
        return syntheticPicture();
    }
    const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    return decodePictureBlock(block);
}

void BM_SmoothPass(benchmark::State& state) {
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    std::mt19937 random(11);
    for (int y = 0; y < TileSize; ++y) {
        std::uint8_t* row = tile.ScanLine(y);
        for (int x = 0; x < TileSize; ++x) {
            row[x] = static_cast<std::uint8_t>(random());
        }
    }
    TTest test;
    for (auto _ : state) {
        test.Smooth(tile);
        benchmark::DoNotOptimize(test.Output().constScanLine(TileSize / 2));
    }
}
BENCHMARK(BM_SmoothPass);

// The work of one full list repaint: the template captured and smoothed, then
// every tile captured, smoothed and scored, with its result text.
void BM_ListJob(benchmark::State& state) {
    const auto passes = static_cast<int>(state.range(0));
    const TBitmap source = sourcePicture();
    const TTileRects rects = makeTileRects();
    TBitmap templ;
    TBitmap tile;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    for (auto _ : state) {
        captureTemplate(source, rects, 0, /*smoothTemplate=*/true, passes, templ);
        for (int index = 0; index < TileCount; ++index) {
            captureTile(source, rects, index, tile);
            runSmoothingPasses(tile, passes);
            benchmark::DoNotOptimize(resultText(similarityScore(tile, templ), "."));
        }
    }
}
BENCHMARK(BM_ListJob)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
