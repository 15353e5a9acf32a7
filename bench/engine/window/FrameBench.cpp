#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

#include "app/golf/GolfSceneStyle.h"
#include "bench/engine/window/PracticeCourse.h"
#include "engine/scene/World.h"
#include "engine/window/DoubleSize.h"
#include "engine/window/DrawListRenderer.h"
#include "engine/window/GameWindow.h"
#include "engine/window/SceneExtractor.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/UiExtractor.h"

using namespace Engine;

namespace {

// CPU seconds of every thread of the process: the rasteriser's own threads
// do the pixel work, so this is the frame's cost on an idle machine's cores
// however loaded this one is.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// One timed frame (a function of its own, so a profiler can single it out).
[[gnu::noinline]] void RenderTimedFrame(GameWindow& window) {
    window.Render();
    window.Finish();
}

// One whole frame of the course in 3D with the in-game UI at 1080x1920 on
// the GL context (Mesa's software rasteriser without a GPU), waited for until
// its pixels are done; the arguments: samples a pixel (4: smoothed edges),
// the scene's scale-down (0: the game's choice, half on the software
// rasteriser; 1: whole).
void BM_RenderCourseFrame(benchmark::State& state) {
    PracticeCourse c(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!c.ok) {
        state.SkipWithError("course did not load");
        return;
    }
    c.window.Render();  // shaders compiled before timing
    c.window.Finish();
    const double cpu = ProcessCpuSeconds();
    for (auto _ : state) RenderTimedFrame(c.window);
    state.counters["cpuMsAllThreads"] =
        (ProcessCpuSeconds() - cpu) * 1e3 / static_cast<double>(state.iterations());
    state.counters["uiItems"] = static_cast<double>(c.window.lastFrame().items.size());
    state.counters["scenePixels"] = static_cast<double>(c.window.sceneRenderer().sceneWidth()) *
                                    c.window.sceneRenderer().sceneHeight();
    state.counters["drawCalls"] =
        static_cast<double>(c.window.sceneRenderer().drawCalls() + c.window.drawer().drawCalls());
}
BENCHMARK(BM_RenderCourseFrame)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The extraction alone (what a frame costs before any pixel is touched).
void BM_ExtractCourseFrame(benchmark::State& state) {
    PracticeCourse c;
    if (!c.ok) {
        state.SkipWithError("course did not load");
        return;
    }
    SceneExtractor extractor(GolfSceneStyle::Make());
    DrawList list;
    list.width = 1080;
    list.height = 1920;
    World::Scope scope(c.world);
    for (auto _ : state) {
        list.Clear();
        extractor.Extract(c.world, SceneExtractor::MainCamera(c.world), list);
        UiExtractor::Extract(c.world, list);
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_ExtractCourseFrame)->Unit(benchmark::kMicrosecond);

// The scene drawn at half size stretched to the 1080x1920 output on the CPU,
// the argument: bands of rows, stretched at once on the helper threads.
void BM_DoubleSize(benchmark::State& state) {
    std::vector<uint32_t> from(540 * 960), to(1080 * 1920);
    for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint32_t>(i * 2654435761u);
    for (auto _ : state) {
        DoubleSize::Stretch(from.data(), 540, 960, to.data(), 1080, 1920,
                            static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_DoubleSize)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
