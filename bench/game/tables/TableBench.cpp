#include <benchmark/benchmark.h>

#include "engine/files/DataFolder.h"
#include "engine/scene/World.h"
#include "game/tables/shop/ShopSheet.h"
#include "tests/common/TableTestSupport.h"

// The largest worksheet (344 bundle rows) from feed text to rows.
static void BM_ParseBundleFeed(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    world.log.echoToStderr = false;
    std::string feed = TableTest::FeedFromTsv("bundle");
    auto& table = ShopSheet::bundle();
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(table.ParseLoaded(feed, &error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_ParseBundleFeed);

// Building the shop group's compiled rows (first use of the group).
static void BM_BuildShopRows(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ShopSheetTypes::SheetBundle::CompiledRows());
}
BENCHMARK(BM_BuildShopRows);

// The cache file text of the bundle table.
static void BM_SaveBundleCache(benchmark::State& state) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& table = ShopSheet::bundle();
    std::string folder = world.dataFolder().Root().string();
    for (auto _ : state) table.FileSave("bench", folder, nullptr);
}
BENCHMARK(BM_SaveBundleCache);
