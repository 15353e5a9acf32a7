#include <benchmark/benchmark.h>

#include "engine/scene/World.h"

using namespace Engine;

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 90.f * Time::deltaTime();
        transform().SetLocalRotation(Quaternion::Euler(0, angle, 0));
    }
};
struct Mover : Component {
    Vector3 velocity{0, 0, 1};
    void FixedUpdate() override {
        transform().SetLocalPosition(transform().localPosition() + velocity * Time::deltaTime());
    }
};
}  // namespace

// One 60 fps frame of a World holding `n` active objects, each with a per-frame
// and a physics-step component (about one physics step per frame).
static void BM_Frame(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* g = world.CreateGameObject("object");
        g->AddComponent<Spinner>();
        g->AddComponent<Mover>();
    }
    world.Step(1.f / 60.f);
    for (auto _ : state) world.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);
