#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

#include "app/golf/CourseView.h"
#include "app/golf/GolfSceneStyle.h"
#include "engine/scene/World.h"
#include "engine/window/DrawListRenderer.h"
#include "engine/window/GameWindow.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/SceneExtractor.h"
#include "engine/window/UiExtractor.h"

using namespace Engine;

namespace {

std::filesystem::path Content() {
    const char* root = std::getenv("GOLF_SOURCE_DIR");
    return std::filesystem::path(root ? root : GOLF_SOURCE_ROOT) / "content";
}

// The practice course with its HUD, offscreen at the 1080x1920 reference,
// with `samples` a pixel.
struct Course {
    World world;
    GameWindow window;
    bool ok = false;
    explicit Course(int samples = 1)
        : window(world, GolfSceneStyle::Make(),
                 GameWindow::Options{.width = 1080,
                                     .height = 1920,
                                     .offscreen = true,
                                     .spriteAtlas = GOLF_SPRITE_ATLAS,
                                     .samples = samples}) {
        world.log.echoToStderr = false;
        std::string error;
        ok = window.IsOpen() && CourseView::Build(world, Content(), "PracticeRange", error);
        world.RunFrames(2);
    }
};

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
// its pixels are done; the argument: samples a pixel (4: smoothed edges).
void BM_RenderCourseFrame(benchmark::State& state) {
    Course c(static_cast<int>(state.range(0)));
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
    state.counters["drawCalls"] = static_cast<double>(c.window.sceneRenderer().drawCalls() +
                                                      c.window.drawer().drawCalls());
}
BENCHMARK(BM_RenderCourseFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The extraction alone (what a frame costs before any pixel is touched).
void BM_ExtractCourseFrame(benchmark::State& state) {
    Course c;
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

}  // namespace
