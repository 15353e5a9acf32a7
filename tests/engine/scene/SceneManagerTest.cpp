#include <gtest/gtest.h>

#include "engine/scene/World.h"

using namespace Engine;

namespace {
struct Marker : Component {
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

void RegisterScenes(World& world) {
    world.sceneManager().Register("IntroScene",
                                  [](World& w, Scene&) { w.CreateGameObject("IntroScreen"); });
    world.sceneManager().Register("MainScene",
                                  [](World& w, Scene&) { w.CreateGameObject("MainScreen"); });
}
}  // namespace

TEST(SceneManager, LoadReplacesSceneButKeepsSurvivors) {
    World world;
    RegisterScenes(world);
    ASSERT_TRUE(world.sceneManager().LoadScene("IntroScene"));
    world.Step(0.02f);
    ASSERT_NE(world.Find("IntroScreen"), nullptr);

    int destroyed = 0;
    GameObject* keeper = world.CreateGameObject("PlayerData");
    world.DontDestroyOnLoad(keeper);
    world.Find("IntroScreen")->AddComponent<Marker>()->destroyed = &destroyed;

    std::string loaded;
    world.sceneManager().sceneLoaded.Add([&](Scene& s) { loaded = s.name(); });
    world.sceneManager().LoadScene("MainScene");
    world.Step(0.02f);
    EXPECT_EQ(loaded, "MainScene");
    EXPECT_EQ(world.sceneManager().GetActiveScene().name(), "MainScene");
    EXPECT_EQ(world.Find("IntroScreen"), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(world.Find("MainScreen"), nullptr);
    EXPECT_EQ(world.Find("PlayerData"), keeper);
}

TEST(SceneManager, AsyncLoadHoldsActivationAtNinetyPercent) {
    World world;
    RegisterScenes(world);
    world.sceneManager().LoadScene("IntroScene");
    world.Step(0.02f);

    auto op = world.sceneManager().LoadSceneAsync("MainScene");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = -1;
    for (int i = 0; i < 20; ++i) {
        world.Step(0.02f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(world.Find("IntroScreen"), nullptr);
    EXPECT_EQ(world.Find("MainScreen"), nullptr);

    int completed = 0;
    op->completed.Add([&](AsyncOperation&) { ++completed; });
    op->allowSceneActivation = true;
    world.Step(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_NE(world.Find("MainScreen"), nullptr);
    EXPECT_EQ(world.Find("IntroScreen"), nullptr);
}

TEST(SceneManager, UnknownSceneIsRefusedWithALogLine) {
    World world;
    world.log.StartCapture();
    EXPECT_FALSE(world.sceneManager().LoadScene("Nowhere"));
    EXPECT_EQ(world.sceneManager().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(world.log.Contains("Nowhere"));
}
