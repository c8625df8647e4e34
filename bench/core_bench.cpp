/*
 * Times one smoothing pass by itself and the full list job that is built on such passes.
 * BM_SmoothPass works on a generated noise tile and needs no file, while BM_ListJob decodes the
 * built-in picture and skips itself when that comes back empty. Both prepare their inputs before
 * the timing loop, so only the repeated work is measured.
 */
#include "bitmap.h"
#include "gray_work_bitmap.h"
#include "picture_block.h"
#include "score.h"
#include "smoothing.h"
#include "tiles.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

using namespace niteiru;

namespace {

// The built-in picture, or an empty bitmap when its file cannot be read.
TBitmap sourcePicture() {
    std::ifstream file(NITEIRU_SOURCE_PICTURE, std::ios::binary);
    if (!file) {
        return {};
    }
    const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    return decodePictureBlock(block);
}

void BM_SmoothPass(benchmark::State& state) {
    TBitmap tile;
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    // The fixed seed gives every run the same pixels, which keeps timings comparable between runs.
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
    if (source.Width() == 0) {
        state.SkipWithError("cannot read " NITEIRU_SOURCE_PICTURE);
        return;
    }
    const TileRects rects = makeTileRects();
    TBitmap templ;
    TBitmap tile;
    makeGrayWorkBitmap(templ, TileSize, TileSize);
    makeGrayWorkBitmap(tile, TileSize, TileSize);
    for (auto _ : state) {
        captureTemplate(source, rects, 0, /*smoothTemplate=*/true, passes, templ);
        // One bitmap serves all tiles, so each must be scored before the next capture replaces it.
        for (int index = 0; index < TileCount; ++index) {
            captureTile(source, rects, index, tile);
            runSmoothingPasses(tile, passes);
            benchmark::DoNotOptimize(resultText(similarityScore(tile, templ), "."));
        }
    }
}
// The argument is the pass count for the template and every tile, so the gap between 0 and 20
// shows what smoothing costs.
BENCHMARK(BM_ListJob)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
