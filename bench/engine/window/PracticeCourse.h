#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/golf/CourseView.h"
#include "app/golf/GolfSceneStyle.h"
#include "engine/scene/World.h"
#include "engine/window/GameWindow.h"
#include "tests/common/ReferenceScreen.h"

// The practice course with its HUD, offscreen at the 1080x1920 reference, its first
// frames run, with `samples` a pixel and the scene at 1 / `scaleDown` of its size (0: as
// the game chooses). Shared by the window benchmarks.
struct PracticeCourse {
    Engine::World world;
    Engine::GameWindow window;
    bool ok = false;
    explicit PracticeCourse(int samples = 1, int scaleDown = 0)
        : window(world, GolfSceneStyle::Make(),
                 ReferenceScreen({.samples = samples, .sceneScaleDown = scaleDown})) {
        world.log.echoToStderr = false;
        const char* root = std::getenv("GOLF_SOURCE_DIR");
        std::string error;
        ok = window.IsOpen() &&
             CourseView::Build(world,
                               std::filesystem::path(root ? root : GOLF_SOURCE_ROOT) / "content",
                               "PracticeRange", error);
        world.RunFrames(2);
    }
};
