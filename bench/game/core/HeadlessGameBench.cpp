#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "tests/common/HeadlessComputerGame.h"

// A whole game against the computer golfer, headless, from the first turn to
// the game's end: the scripted human and the computer drive every shot to
// rest. "xRealTime" is the game's virtual time over the real time it took.
static void BM_HeadlessGameAgainstTheComputer(benchmark::State& state) {
    setenv("GOLF_SOURCE_DIR", GOLF_SOURCE_ROOT, 0);
    using Clock = std::chrono::steady_clock;
    double virtualSeconds = 0, realSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessComputerGame game;
        std::string error = game.Start();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        Engine::World::Scope scope(game.world);
        double startedAt = game.world.time.unscaledTime;
        state.ResumeTiming();
        auto t0 = Clock::now();
        bool ended = game.PlayToEnd();
        auto t1 = Clock::now();
        state.PauseTiming();
        if (!ended) {
            state.SkipWithError("the game did not end");
            return;
        }
        virtualSeconds += game.world.time.unscaledTime - startedAt;
        realSeconds += std::chrono::duration<double>(t1 - t0).count();
        state.ResumeTiming();
    }
    state.counters["xRealTime"] = realSeconds > 0 ? virtualSeconds / realSeconds : 0;
    state.counters["gameSeconds"] = virtualSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessGameAgainstTheComputer)->Unit(benchmark::kMillisecond);
