#include "bitmap.h"
#include "block_copy.h"
#include "gray_work_bitmap.h"
#include "picture_block.h"
#include "search/best_offsets.h"
#include "search/offset_search.h"
#include "search/sad_surface.h"
#include "search/search_kernel.h"
#include "search/search_measures.h"
#include "tiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#if NITEIRU_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace niteiru;

namespace {

// The work of one surface: every offset of the template over the picture,
// each 40 x 40 absolute differences.
constexpr std::int64_t Offsets =
    std::int64_t{PictureWidth - TileSize + 1} * (PictureHeight - TileSize + 1);
constexpr std::int64_t Differences = Offsets * TileSize * TileSize;

// The built-in picture and its tile 12 as the search compares them, or empty
// bitmaps when the picture's file cannot be read.
struct Sides {
    TBitmap picture;
    TBitmap templ;
};

const Sides& sides() {
    static const Sides both = [] {
        std::ifstream file(NITEIRU_SOURCE_PICTURE, std::ios::binary);
        if (!file) {
            return Sides{};
        }
        const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        const TBitmap source = decodePictureBlock(block);
        SearchSettings settings;
        settings.templateRow = 12;
        const SearchSides searched = searchSides(source, settings);
        return Sides{searched.picture, searched.templ};
    }();
    return both;
}

// The kernel named by the benchmark's argument, or false (and the benchmark
// skipped) when it cannot run here or the picture is missing.
bool kernelFor(benchmark::State& state, SearchKernel& kernel) {
    kernel = static_cast<SearchKernel>(state.range(0));
    if (sides().picture.Width() == 0) {
        state.SkipWithError("cannot read " NITEIRU_SOURCE_PICTURE);
        return false;
    }
    if (!searchKernelRuns(kernel)) {
        state.SkipWithError("this processor cannot run these loops");
        return false;
    }
    return true;
}

void everyKernel(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("kernel");
    for (const SearchKernel kernel :
         {SearchKernel::plain, SearchKernel::sse2, SearchKernel::avx2, SearchKernel::avx512bw}) {
        benchmark->Arg(static_cast<int>(kernel));
    }
    benchmark->Unit(benchmark::kMillisecond);
}

void BM_SadSurface(benchmark::State& state) {
    SearchKernel kernel;
    if (!kernelFor(state, kernel)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(sadSurface(sides().picture, sides().templ, kernel));
    }
    state.SetItemsProcessed(state.iterations() * Offsets);
}
BENCHMARK(BM_SadSurface)->Apply(everyKernel);

void BM_SsdSurface(benchmark::State& state) {
    SearchKernel kernel;
    if (!kernelFor(state, kernel)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ssdSurface(sides().picture, sides().templ, kernel));
    }
    state.SetItemsProcessed(state.iterations() * Offsets);
}
BENCHMARK(BM_SsdSurface)->Apply(everyKernel);

void BM_ZnccSurface(benchmark::State& state) {
    SearchKernel kernel;
    if (!kernelFor(state, kernel)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(znccSurface(sides().picture, sides().templ, kernel));
    }
    state.SetItemsProcessed(state.iterations() * Offsets);
}
BENCHMARK(BM_ZnccSurface)->Apply(everyKernel);

// What a change of settings costs: both sides made afresh (the noise when
// asked for, two passes on the whole picture and on the template), the
// surface, and its ten best.
void BM_SearchAndRank(benchmark::State& state) {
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
    settings.passes = 2;
    settings.smoothPicture = true;
    settings.smoothTemplate = true;
    settings.measure = static_cast<SearchMeasure>(state.range(0));
    settings.noise = static_cast<double>(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bestOffsets(searchPicture(source, settings), 10));
    }
}
BENCHMARK(BM_SearchAndRank)
    ->ArgNames({"measure", "noise"})
    ->ArgsProduct({{static_cast<int>(SearchMeasure::sad), static_cast<int>(SearchMeasure::ssd),
                    static_cast<int>(SearchMeasure::zncc)},
                   {0, 10}})
    ->Unit(benchmark::kMillisecond);

#if defined(__x86_64__)

// The floor under the sums of absolute differences: as many psadbw as the
// surface needs at the width of a kernel's vectors, one for every 32 (AVX2)
// or 64 (AVX-512) absolute differences, twelve at a time with no dependence
// between them and nothing else, so that they go as fast as the processor
// issues them.
#define NITEIRU_TWELVE_PSADBW(reg)                                                                 \
    "vpsadbw %%" reg "12, %%" reg "0, %%" reg "0\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "1, %%" reg "1\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "2, %%" reg "2\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "3, %%" reg "3\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "4, %%" reg "4\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "5, %%" reg "5\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "6, %%" reg "6\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "7, %%" reg "7\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "8, %%" reg "8\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "9, %%" reg "9\n\t"                                              \
    "vpsadbw %%" reg "12, %%" reg "10, %%" reg "10\n\t"                                            \
    "vpsadbw %%" reg "12, %%" reg "11, %%" reg "11\n\t"

#define NITEIRU_VECTOR_REGISTERS                                                                   \
    "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11"

void BM_PsadbwFloor(benchmark::State& state) {
    const bool wide = state.range(0) == 512;
    if (!searchKernelRuns(wide ? SearchKernel::avx512bw : SearchKernel::avx2)) {
        state.SkipWithError("this processor has no such psadbw");
        return;
    }
    const std::int64_t instructions = Differences / (wide ? 64 : 32);
    const std::int64_t rounds = (instructions + 11) / 12;
    for (auto _ : state) {
        for (std::int64_t round = 0; round < rounds; ++round) {
            if (wide) {
                asm volatile(NITEIRU_TWELVE_PSADBW("zmm")::: NITEIRU_VECTOR_REGISTERS);
            } else {
                asm volatile(NITEIRU_TWELVE_PSADBW("ymm")::: NITEIRU_VECTOR_REGISTERS);
            }
        }
    }
    state.counters["psadbw"] = static_cast<double>(rounds * 12);
}
BENCHMARK(BM_PsadbwFloor)->ArgName("bits")->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

// A million additions each waiting for the one before: a million cycles,
// whatever the clock runs at just then.
void BM_MillionCycles(benchmark::State& state) {
    for (auto _ : state) {
        std::uint64_t count = 0;
        for (int round = 0; round < 125'000; ++round) {
            asm volatile("add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                         "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0"
                         : "+r"(count));
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_MillionCycles)->Unit(benchmark::kMicrosecond);

#endif

#if NITEIRU_BENCH_OPENCV

// The same picture and template, as the same stored values, through OpenCV on
// one thread: the peer to beat.
void openCvMatch(benchmark::State& state, int method) {
    if (sides().picture.Width() == 0) {
        state.SkipWithError("cannot read " NITEIRU_SOURCE_PICTURE);
        return;
    }
    cv::setNumThreads(1);
    const auto matOf = [](const TBitmap& bitmap) {
        cv::Mat mat(bitmap.Height(), bitmap.Width(), CV_8UC1);
        for (int y = 0; y < bitmap.Height(); ++y) {
            std::copy_n(bitmap.constScanLine(y), bitmap.Width(), mat.ptr<std::uint8_t>(y));
        }
        return mat;
    };
    const cv::Mat picture = matOf(sides().picture);
    const cv::Mat templ = matOf(sides().templ);
    cv::Mat result;
    for (auto _ : state) {
        cv::matchTemplate(picture, templ, result, method);
        benchmark::DoNotOptimize(result.data);
    }
    state.SetItemsProcessed(state.iterations() * Offsets);
}

void BM_OpenCvSqdiff(benchmark::State& state) {
    openCvMatch(state, cv::TM_SQDIFF);
}
BENCHMARK(BM_OpenCvSqdiff)->Unit(benchmark::kMillisecond);

void BM_OpenCvCcoeffNormed(benchmark::State& state) {
    openCvMatch(state, cv::TM_CCOEFF_NORMED);
}
BENCHMARK(BM_OpenCvCcoeffNormed)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
