#include "bitmap.h"
#include "picture_block.h"
#include "search/best_offsets.h"
#include "search/offset_search.h"
#include "search/sad_surface.h"
#include "search/search_kernel.h"
#include "search/search_measures.h"
#include "search/search_method.h"
#include "tiles.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if NITEIRU_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace niteiru;

namespace {

// The template sizes the surfaces are timed at, width by height.
struct TemplateSize {
    int width;
    int height;
};
constexpr std::array<TemplateSize, 6> Sizes = {
    {{8, 8}, {16, 16}, {40, 40}, {80, 80}, {160, 160}, {72, 40}}};

// Where the templates are taken from the built-in picture.
constexpr int RegionLeft = 120;
constexpr int RegionTop = 40;

// Offsets of a template of this size over the picture, and the absolute
// differences of a surface of them.
std::int64_t offsetsOf(TemplateSize size) {
    return std::int64_t{PictureWidth - size.width + 1} * (PictureHeight - size.height + 1);
}

std::int64_t differencesOf(TemplateSize size) {
    return offsetsOf(size) * size.width * size.height;
}

TBitmap builtInPicture() {
    std::ifstream file(NITEIRU_SOURCE_PICTURE, std::ios::binary);
    if (!file) {
        return {};
    }
    const std::vector<std::uint8_t> block{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    return decodePictureBlock(block);
}

// The built-in picture and the template of each size taken from it at
// (120, 40), as the search compares them, or empty bitmaps when the
// picture's file cannot be read.
struct Sides {
    TBitmap picture;
    std::array<TBitmap, Sizes.size()> templates;
};

const Sides& sides() {
    static const Sides both = [] {
        const TBitmap source = builtInPicture();
        if (source.Width() == 0) {
            return Sides{};
        }
        Sides made;
        for (std::size_t at = 0; at < Sizes.size(); ++at) {
            SearchSettings settings;
            settings.region =
                TemplateRegion{RegionLeft, RegionTop, Sizes[at].width, Sizes[at].height};
            const SearchSides searched = searchSides(source, settings);
            made.picture = searched.picture;
            made.templates[at] = searched.templ;
        }
        return made;
    }();
    return both;
}

// The size named by the benchmark's arguments, or false (and the benchmark
// skipped) when the picture is missing.
bool sizeFor(benchmark::State& state, std::size_t& at) {
    at = static_cast<std::size_t>(state.range(0));
    if (sides().picture.Width() == 0) {
        state.SkipWithError("cannot read " NITEIRU_SOURCE_PICTURE);
        return false;
    }
    state.SetLabel(std::to_string(Sizes[at].width) + " x " + std::to_string(Sizes[at].height) +
                   ", " + std::string(searchKernelName(defaultSearchKernel())));
    return true;
}

void everySize(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("size");
    for (std::size_t at = 0; at < Sizes.size(); ++at) {
        benchmark->Arg(static_cast<int>(at));
    }
    benchmark->Unit(benchmark::kMillisecond);
}

// One thread, the kernel of the default search: NITEIRU_SEARCH_KERNEL
// chooses another.
SearchMethod oneThread(ProductMethod products = ProductMethod::fastest) {
    return {.kernel = defaultSearchKernel(), .threads = 1, .products = products};
}

void BM_SadSurface(benchmark::State& state) {
    std::size_t at = 0;
    if (!sizeFor(state, at)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(sadSurface(sides().picture, sides().templates[at], oneThread()));
    }
    state.SetItemsProcessed(state.iterations() * offsetsOf(Sizes[at]));
}
BENCHMARK(BM_SadSurface)->Apply(everySize);

void BM_SsdSurface(benchmark::State& state) {
    std::size_t at = 0;
    if (!sizeFor(state, at)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ssdSurface(sides().picture, sides().templates[at], oneThread()));
    }
    state.SetItemsProcessed(state.iterations() * offsetsOf(Sizes[at]));
}
BENCHMARK(BM_SsdSurface)->Apply(everySize);

void BM_ZnccSurface(benchmark::State& state) {
    std::size_t at = 0;
    if (!sizeFor(state, at)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(znccSurface(sides().picture, sides().templates[at], oneThread()));
    }
    state.SetItemsProcessed(state.iterations() * offsetsOf(Sizes[at]));
}
BENCHMARK(BM_ZnccSurface)->Apply(everySize);

// The sums of squared differences with the sums of products found one way
// only: where the Fourier transform overtakes the direct sums.
void BM_SsdSurfaceDirect(benchmark::State& state) {
    std::size_t at = 0;
    if (!sizeFor(state, at)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ssdSurface(sides().picture, sides().templates[at], oneThread(ProductMethod::direct)));
    }
}
BENCHMARK(BM_SsdSurfaceDirect)->Apply(everySize);

void BM_SsdSurfaceDft(benchmark::State& state) {
    std::size_t at = 0;
    if (!sizeFor(state, at)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ssdSurface(sides().picture, sides().templates[at], oneThread(ProductMethod::dft)));
    }
}
BENCHMARK(BM_SsdSurfaceDft)->Apply(everySize);

// Each kernel that runs here at 40 x 40, on one thread.
void everyKernel(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("kernel");
    for (const SearchKernel kernel : {SearchKernel::plain, SearchKernel::sse2, SearchKernel::avx2,
                                      SearchKernel::avx512bw, SearchKernel::avx512vnni}) {
        benchmark->Arg(static_cast<int>(kernel));
    }
    benchmark->Unit(benchmark::kMillisecond);
}

template <typename Surface> void kernelAtTile(benchmark::State& state, Surface surface) {
    const auto kernel = static_cast<SearchKernel>(state.range(0));
    if (sides().picture.Width() == 0) {
        state.SkipWithError("cannot read " NITEIRU_SOURCE_PICTURE);
        return;
    }
    if (!searchKernelRuns(kernel)) {
        state.SkipWithError("this processor cannot run these loops");
        return;
    }
    state.SetLabel(std::string(searchKernelName(kernel)));
    const SearchMethod method{.kernel = kernel, .threads = 1};
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface(sides().picture, sides().templates[2], method));
    }
}

void BM_SadSurfaceOfKernel(benchmark::State& state) {
    kernelAtTile(state,
                 [](const TBitmap& picture, const TBitmap& templ, const SearchMethod& method) {
                     return sadSurface(picture, templ, method);
                 });
}
BENCHMARK(BM_SadSurfaceOfKernel)->Apply(everyKernel);

void BM_SsdSurfaceOfKernel(benchmark::State& state) {
    kernelAtTile(state,
                 [](const TBitmap& picture, const TBitmap& templ, const SearchMethod& method) {
                     return ssdSurface(picture, templ, method);
                 });
}
BENCHMARK(BM_SsdSurfaceOfKernel)->Apply(everyKernel);

void BM_ZnccSurfaceOfKernel(benchmark::State& state) {
    kernelAtTile(state,
                 [](const TBitmap& picture, const TBitmap& templ, const SearchMethod& method) {
                     return znccSurface(picture, templ, method);
                 });
}
BENCHMARK(BM_ZnccSurfaceOfKernel)->Apply(everyKernel);

// What a change of settings costs: both sides made afresh (the noise when
// asked for, two passes on the whole picture and on the template), the
// surface on the default search's threads, and its ten best.
void BM_SearchAndRank(benchmark::State& state) {
    const TBitmap source = builtInPicture();
    if (source.Width() == 0) {
        state.SkipWithError("cannot read " NITEIRU_SOURCE_PICTURE);
        return;
    }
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

// The floor under the sums of absolute differences of each size: as many
// psadbw as the surface needs at the width of a kernel's vectors, one for
// every 32 (AVX2) or 64 (AVX-512) absolute differences, twelve at a time with
// no dependence between them and nothing else, so that they go as fast as the
// processor issues them.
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
    const TemplateSize size = Sizes[static_cast<std::size_t>(state.range(1))];
    if (!searchKernelRuns(wide ? SearchKernel::avx512bw : SearchKernel::avx2)) {
        state.SkipWithError("this processor has no such psadbw");
        return;
    }
    const std::int64_t instructions = differencesOf(size) / (wide ? 64 : 32);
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
    state.SetLabel(std::to_string(size.width) + " x " + std::to_string(size.height));
    state.counters["psadbw"] = static_cast<double>(rounds * 12);
}
BENCHMARK(BM_PsadbwFloor)
    ->ArgNames({"bits", "size"})
    ->ArgsProduct({{256, 512}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond);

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

// The same picture and templates, as the same stored values, through OpenCV
// on one thread: the peer to beat.
void openCvMatch(benchmark::State& state, int method) {
    std::size_t at = 0;
    if (!sizeFor(state, at)) {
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
    const cv::Mat templ = matOf(sides().templates[at]);
    cv::Mat result;
    for (auto _ : state) {
        cv::matchTemplate(picture, templ, result, method);
        benchmark::DoNotOptimize(result.data);
    }
    state.SetLabel(std::to_string(Sizes[at].width) + " x " + std::to_string(Sizes[at].height));
    state.SetItemsProcessed(state.iterations() * offsetsOf(Sizes[at]));
}

void BM_OpenCvSqdiff(benchmark::State& state) {
    openCvMatch(state, cv::TM_SQDIFF);
}
BENCHMARK(BM_OpenCvSqdiff)->Apply(everySize);

void BM_OpenCvCcoeffNormed(benchmark::State& state) {
    openCvMatch(state, cv::TM_CCOEFF_NORMED);
}
BENCHMARK(BM_OpenCvCcoeffNormed)->Apply(everySize);

#endif

} // namespace

BENCHMARK_MAIN();
