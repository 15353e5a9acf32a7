#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/scene/World.h"
#include "game/core/ContentRoot.h"
#include "game/core/CourseLoader.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfBallTemplate.h"
#include "game/core/GolfTeeManager.h"

// A whole drive from the release to the ball at rest, headless, on the
// practice range: launch, drag, wind, curve, landing, roll and the stop.
// Reports the physics steps the shot took per second of real time.
static void BM_ShotReleaseToRest(benchmark::State& state) {
    Engine::World world;
    world.log.echoToStderr = false;
    Engine::World::Scope scope(world);
    const char* root = std::getenv("GOLF_SOURCE_DIR");
    ContentRoot::Set(world, std::filesystem::path(root ? root : GOLF_SOURCE_ROOT) / "content");
    CourseLoader::RegisterAll(world);
    world.sceneManager().LoadScene("PracticeRange_00");
    const float step = world.time.fixedDeltaTime;
    world.Step(step);
    Engine::GameObject* respawn =
        world.FindObjectOfType<Vantor::GolfTeeManager>()->SetActive("PracticeRange");
    Engine::GameObject* ballTemplate = Vantor::GolfBallTemplate::Build(world);

    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::InstantiateOptions at;
        at.position = respawn->transform().position();
        at.active = true;
        Engine::GameObject* obj = world.Instantiate(*ballTemplate, at);
        auto* ball = obj->GetComponent<Vantor::GolfBall>();
        world.Step(step);  // the ball starts
        state.ResumeTiming();

        // A windy, slightly curving full drive.
        ball->Shooting({1, 5, -1}, {1.2f, 0, 1.f}, 8.f);
        int shotSteps = 0;
        while (!ball->HasStopped() && shotSteps < 10000) {
            world.Step(step);
            ++shotSteps;
        }
        steps += shotSteps;

        state.PauseTiming();
        world.DestroyImmediate(obj);
        state.ResumeTiming();
    }
    state.counters["steps_per_shot"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.counters["physics_steps_per_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShotReleaseToRest)->Unit(benchmark::kMillisecond);
