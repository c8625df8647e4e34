// The whole of what the window's search runs for one change of its settings:
// both sides, the three surfaces, their best offsets, the scale and the
// profiles (searchEveryMeasure), on the default search's threads:
// NITEIRU_SEARCH_THREADS sets how many, and `taskset` which cores.

#include "bitmap.h"
#include "picture_block.h"
#include "search/every_measure.h"
#include "search/search_kernel.h"
#include "search/search_outcome.h"
#include "search/search_threads.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace niteiru;

namespace {

void BM_SearchEveryMeasure(benchmark::State& state) {
    std::ifstream file(NITEIRU_SOURCE_PICTURE, std::ios::binary);
    if (!file) {
        state.SkipWithError("cannot read " NITEIRU_SOURCE_PICTURE);
        return;
    }
    const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    const TBitmap source = decodePictureBlock(block);
    SearchSettings settings;
    settings.templateRow = 12;
    settings.passes = static_cast<int>(state.range(0));
    settings.smoothPicture = true;
    settings.smoothTemplate = true;
    settings.noise = static_cast<double>(state.range(1));
    state.SetLabel(std::string(searchKernelName(defaultSearchKernel())) + ", " +
                   std::to_string(defaultSearchThreads()) + " threads");
    for (auto _ : state) {
        benchmark::DoNotOptimize(searchEveryMeasure(source, settings, ListedOffsets));
    }
}
BENCHMARK(BM_SearchEveryMeasure)
    ->ArgNames({"passes", "noise"})
    ->ArgsProduct({{0, 2, 20}, {0, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
