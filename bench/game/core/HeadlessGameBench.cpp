#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/common/HeadlessComputerGame.h"

namespace {

// The machine's one-minute load average, or -1 where it cannot be read: the
// figures move with what else runs, so they are shown side by side.
double LoadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

// The timed part of one game, kept out of line so a profiler can be told to
// count it alone (callgrind --toggle-collect=PlayTimedGame*).
[[gnu::noinline]] bool PlayTimedGame(HeadlessComputerGame& game) {
    return game.PlayToEnd();
}

// One game set up and played to its end; the game seconds and real seconds
// it took, or an error text.
struct GameRun {
    std::string error;
    double virtualSeconds = 0, realSeconds = 0;
};
GameRun PlayOneGame(bool timed) {
    using Clock = std::chrono::steady_clock;
    GameRun run;
    HeadlessComputerGame game;
    run.error = game.Start();
    if (!run.error.empty()) return run;
    Engine::World::Scope scope(game.world);
    double startedAt = game.world.time.unscaledTime;
    auto t0 = Clock::now();
    bool ended = timed ? PlayTimedGame(game) : game.PlayToEnd();
    auto t1 = Clock::now();
    if (!ended) {
        run.error = "the game did not end";
        return run;
    }
    run.virtualSeconds = game.world.time.unscaledTime - startedAt;
    run.realSeconds = std::chrono::duration<double>(t1 - t0).count();
    return run;
}

}  // namespace

// A whole game against the computer golfer, headless, from the first turn to
// the game's end: the scripted human and the computer drive every shot to
// rest. "xRealTime" is the game's virtual time over the real time it took, over
// all games; Min, Median and Max are of single games, so the spread shows.
// "load" is the machine's load average as the games ended. The process's first
// game loads the fonts and is played once before the timed ones.
static void BM_HeadlessGameAgainstTheComputer(benchmark::State& state) {
    setenv("GOLF_SOURCE_DIR", GOLF_SOURCE_ROOT, 0);
    static const GameRun warmUp = PlayOneGame(false);
    if (!warmUp.error.empty()) {
        state.SkipWithError(warmUp.error.c_str());
        return;
    }
    double virtualSeconds = 0, realSeconds = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        GameRun run = PlayOneGame(true);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        virtualSeconds += run.virtualSeconds;
        realSeconds += run.realSeconds;
        if (run.realSeconds > 0) ratios.push_back(run.virtualSeconds / run.realSeconds);
        state.SetIterationTime(run.realSeconds);
    }
    state.counters["xRealTime"] = realSeconds > 0 ? virtualSeconds / realSeconds : 0;
    state.counters["gameSeconds"] = virtualSeconds / static_cast<double>(state.iterations());
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        state.counters["xRealTimeMin"] = ratios.front();
        state.counters["xRealTimeMedian"] = ratios[ratios.size() / 2];
        state.counters["xRealTimeMax"] = ratios.back();
    }
    state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_HeadlessGameAgainstTheComputer)->UseManualTime()->Unit(benchmark::kMillisecond);
