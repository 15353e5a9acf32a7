// The sprite atlas's load at start: its index read and its picture uploaded
// (and waited for) on an offscreen context, the file in the page cache as on
// any start after the first. "MB" is the picture's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/window/GlContext.h"
#include "engine/window/SpriteAtlas.h"

using namespace Engine;

namespace {

void BM_LoadSpriteAtlas(benchmark::State& state) {
    std::string error;
    auto gl = GlContext::Offscreen(error);
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        SpriteAtlas atlas;
        if (!atlas.Load(GOLF_SPRITE_ATLAS, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        gl->Finish();
    }
    std::string picture;
    int width = 0, height = 0;
    std::unordered_map<std::string, SpriteAtlas::Entry> entries;
    if (SpriteAtlas::ReadIndex(GOLF_SPRITE_ATLAS, picture, width, height, entries, error)) {
        state.counters["MB"] = width * height * 4.0 / 1e6;
        state.counters["pictures"] = static_cast<double>(entries.size());
    }
}
BENCHMARK(BM_LoadSpriteAtlas)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
