#include <gtest/gtest.h>

#include "engine/files/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {
struct Counter {
    int value = 0;
};
}  // namespace

TEST(World, TwoWorldsShareNothing) {
    World a({.name = "host", .seed = 7});
    World b({.name = "client", .seed = 7});
    a.Statics<Counter>().value = 5;
    EXPECT_EQ(b.Statics<Counter>().value, 0);

    a.RunFrames(10, 0.1f);
    EXPECT_NEAR(a.time.time, 1.0, 1e-6);
    EXPECT_EQ(b.time.time, 0.0);

    a.random.Value();  // a draws once more than b from the same seed
    EXPECT_NE(a.random.Value(), b.random.Value());

    a.prefs().SetInt("Language", 3);
    EXPECT_FALSE(b.prefs().HasKey("Language"));
    EXPECT_NE(a.dataPath(), b.dataPath());

    a.CreateGameObject("only-in-a");
    EXPECT_EQ(b.Find("only-in-a"), nullptr);
}

TEST(World, CurrentIsTheWorldBeingStepped) {
    World a, b;
    struct Seen : Component {
        World* seen = nullptr;
        void Update() override { seen = &World::Current(); }
    };
    Seen* sa = a.CreateGameObject("x")->AddComponent<Seen>();
    Seen* sb = b.CreateGameObject("x")->AddComponent<Seen>();
    a.Step(0.02f);
    b.Step(0.02f);
    EXPECT_EQ(sa->seen, &a);
    EXPECT_EQ(sb->seen, &b);
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

TEST(World, DispatcherDeliversDuringALaterFrameNeverInsideThePost) {
    World world;
    int calls = 0;
    world.dispatcher.Post([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    world.Step(0.02f);
    EXPECT_EQ(calls, 1);

    // A callback posted while delivering waits for the next frame.
    world.dispatcher.Post([&] { world.dispatcher.Post([&] { calls += 10; }); });
    world.Step(0.02f);
    EXPECT_EQ(calls, 1);
    world.Step(0.02f);
    EXPECT_EQ(calls, 11);

    world.dispatcher.PostAfter(1.0, [&] { calls = -1; });
    world.RunFor(0.9f, 0.1f);
    EXPECT_EQ(calls, 11);
    world.RunFor(0.2f, 0.1f);
    EXPECT_EQ(calls, -1);
}

TEST(World, RunUntilStopsAtTheConditionOrTheLimit) {
    World world;
    EXPECT_TRUE(world.RunUntil([&] { return world.time.time >= 2.0; }, 5.f, 0.1f));
    EXPECT_NEAR(world.time.time, 2.0, 0.11);
    EXPECT_FALSE(world.RunUntil([] { return false; }, 1.f, 0.1f));
}

TEST(World, PauseAndQuitReachLiveComponents) {
    World world;
    struct App : Component {
        std::vector<std::string> got;
        void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { got.push_back("quit"); }
    };
    auto* app = world.CreateGameObject("app")->AddComponent<App>();
    world.SetPaused(true);
    world.SetPaused(true);
    world.SetPaused(false);
    world.Quit();
    EXPECT_EQ(app->got, (std::vector<std::string>{"pause", "resume", "quit"}));
}
