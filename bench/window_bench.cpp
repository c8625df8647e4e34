#include "form_driver.h"
#include "window_test_main.h"

#include "unit1.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace niteiru;
namespace drive = niteiru::drive;

namespace {

// One template selection with both boxes ticked: the template captured and
// smoothed, Image2 updated, and every row in view redrawn before it returns.
void BM_TemplateSelection(benchmark::State& state) {
    const auto form = drive::openActiveForm();
    if (!form) {
        state.SkipWithError("the window does not become active");
        return;
    }
    form->UpDown1->setPosition(static_cast<int>(state.range(0)));
    int row = 0;
    for (auto _ : state) {
        drive::selectRow(*form, row);
        row = (row + 1) % form->ListBox1->Count();
    }
}
BENCHMARK(BM_TemplateSelection)->Arg(0)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

// One paint of the picture pane: picture, grid and numbers into the back
// buffer, then the buffer to the screen.
void BM_PanePaint(benchmark::State& state) {
    const auto form = drive::openActiveForm();
    if (!form) {
        state.SkipWithError("the window does not become active");
        return;
    }
    for (auto _ : state) {
        form->PaintBox1->repaint();
    }
}
BENCHMARK(BM_PanePaint)->Unit(benchmark::kMillisecond);

// From nothing to a window that has painted all of itself once.
void BM_StartUpToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        auto form = std::make_unique<TForm1>();
        form->show();
        QCoreApplication::processEvents();
        form->repaint();
        benchmark::DoNotOptimize(form.get());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const auto application = drive::startApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
