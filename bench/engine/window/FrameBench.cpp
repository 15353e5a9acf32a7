#include <benchmark/benchmark.h>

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

// The practice course with its HUD, offscreen at the 1080x1920 reference.
struct Course {
    World world;
    GameWindow window{world, GolfSceneStyle::Make(),
                      GameWindow::Options{.width = 1080,
                                          .height = 1920,
                                          .offscreen = true,
                                          .spriteAtlas = GOLF_SPRITE_ATLAS}};
    bool ok = false;
    Course() {
        world.log.echoToStderr = false;
        std::string error;
        ok = window.IsOpen() && CourseView::Build(world, Content(), "PracticeRange", error);
        world.RunFrames(2);
    }
};

// One whole frame of the course in 3D with the in-game UI at 1080x1920 on
// the GL context (Mesa's software rasteriser without a GPU), waited for until
// its pixels are done.
void BM_RenderCourseFrame(benchmark::State& state) {
    Course c;
    if (!c.ok) {
        state.SkipWithError("course did not load");
        return;
    }
    c.window.Render();  // shaders compiled before timing
    c.window.Finish();
    for (auto _ : state) {
        c.window.Render();
        c.window.Finish();
    }
    state.counters["uiItems"] = static_cast<double>(c.window.lastFrame().items.size());
    state.counters["drawCalls"] = static_cast<double>(c.window.sceneRenderer().drawCalls() +
                                                      c.window.drawer().drawCalls());
}
BENCHMARK(BM_RenderCourseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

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
