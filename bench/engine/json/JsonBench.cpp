/*
 * Times three JSON jobs on one 100-row table: writing it, reading it back into typed rows, and
 * parsing it to a JsonValue. The read and parse runs take their text from ToJson, built before
 * timing starts. Each reports throughput in bytes of JSON text.
 */
#include <benchmark/benchmark.h>

#include "engine/json/Json.h"

using namespace Engine;

namespace {

struct BallRow {
    int id = 0;
    std::string name;
    std::string grade;
    float distance = 0;
    float wind = 0;
    bool limited = false;
    std::vector<int> upgradeCoins;
    Vector3 offset;
    template <class V>
    void Fields(V& v) {
        // Members go by reference under a name, so one list lets a visitor read or assign them.
        v("id", id);
        v("name", name);
        v("grade", grade);
        v("distance", distance);
        v("wind", wind);
        v("limited", limited);
        v("upgradeCoins", upgradeCoins);
        v("offset", offset);
    }
};

struct Table {
    std::vector<BallRow> items;
    template <class V>
    void Fields(V& v) {
        v("items", items);
    }
};

Table MakeTable() {
    Table t;
    for (int i = 0; i < 100; ++i) {
        BallRow r;
        r.id = 1000 + i;
        r.name = "Ball " + std::to_string(i);
        // Cycles through t1 to t5: i = 7 gives 7 % 5 + 1, so "t3".
        r.grade = "t" + std::to_string(i % 5 + 1);
        // Most tenths are inexact in binary, while wind (4.5 at i = 3) is exact, so rows hold both
        // kinds of float.
        r.distance = 0.1f * static_cast<float>(i);
        r.wind = 1.5f + static_cast<float>(i);
        r.limited = i % 2 == 0;
        r.upgradeCoins = {100, 200, 400, 800, 1600};
        r.offset = {0.25f, 1.f, -3.75f};
        t.items.push_back(r);
    }
    return t;
}

void BM_WriteRows(benchmark::State& state) {
    const Table t = MakeTable();
    const bool pretty = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(Json::ToJson(t, pretty));
    // Serialises once more, untimed, just for the length.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(Json::ToJson(t, pretty).size()));
}
BENCHMARK(BM_WriteRows)->Arg(0)->Arg(1);

void BM_ReadRows(benchmark::State& state) {
    const std::string text = Json::ToJson(MakeTable());
    for (auto _ : state) {
        // A fresh table each pass starts with no rows; building and freeing it is timed too.
        Table t;
        benchmark::DoNotOptimize(Json::FromJsonOverwrite(text, t));
        benchmark::DoNotOptimize(t.items.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadRows);

void BM_ParseValue(benchmark::State& state) {
    const std::string text = Json::ToJson(MakeTable());
    for (auto _ : state) benchmark::DoNotOptimize(JsonValue::Parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseValue);

}  // namespace
