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

namespace {
// The load clock's time at each of the World's keep-alives.
struct Pulse : WorldSystem {
    explicit Pulse(World&) {}
    void KeepAlive() override { at.push_back(*clock); }
    double* clock = nullptr;
    std::vector<double> at;
};
struct SlowStart : Component {
    double* clock = nullptr;
    void Start() override { *clock += 0.3; }
};
}  // namespace

// A scene that takes long to build and to start keeps the World's links alive
// all through: from the old scene's unload to the last new object's start, no
// gap is longer than one piece of the work. Outside a load nothing is added.
TEST(SceneManager, ALongLoadKeepsTheLinksAliveThroughItsBuildAndItsStarts) {
    World world;
    double now = 0;
    world.sceneManager().loadClock = [&now] { return now; };
    world.sceneManager().keepAliveInterval = 0.1;
    Pulse& pulse = world.GetSystem<Pulse>();
    pulse.clock = &now;
    world.sceneManager().Register("Course", [&now](World& w, Scene&) {
        for (int i = 0; i < 5; ++i) {
            now += 0.2;
            w.CreateGameObject("Piece")->AddComponent<SlowStart>()->clock = &now;
        }
    });
    world.CreateGameObject("Before");
    now += 1;
    world.CreateGameObject("Before");
    world.Step(0.02f);
    EXPECT_TRUE(pulse.at.empty());

    world.sceneManager().LoadScene("Course");
    world.Step(0.02f);  // the build and the new objects' starts
    world.Step(0.02f);  // the frame after
    ASSERT_FALSE(pulse.at.empty());
    EXPECT_DOUBLE_EQ(pulse.at.front(), 1);
    EXPECT_DOUBLE_EQ(pulse.at.back(), now);
    EXPECT_DOUBLE_EQ(now, 1 + 5 * 0.2 + 5 * 0.3);
    for (size_t i = 1; i < pulse.at.size(); ++i)
        EXPECT_LE(pulse.at[i] - pulse.at[i - 1], 0.3 + 1e-9) << "after keep-alive " << i;

    const size_t during = pulse.at.size();
    now += 1;
    world.CreateGameObject("After")->AddComponent<SlowStart>()->clock = &now;
    world.Step(0.02f);
    EXPECT_EQ(pulse.at.size(), during);
}

namespace {
// A screen that is built shown and hides itself when it starts, as the course's result
// screen does; the frame that loads its scene is the first one drawn with it.
struct HidesOnStart : Component {
    void Start() override { gameObject().SetActive(false); }
};
}  // namespace

TEST(SceneManager, ALoadedSceneHasStartedByTheEndOfTheFrameThatLoadsIt) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "direct");
        World world;
        GameObject* screen = nullptr;
        world.sceneManager().Register("CourseScene", [&screen](World& w, Scene&) {
            screen = w.CreateGameObject("ResultScreen");
            screen->AddComponent<HidesOnStart>();
        });
        if (async)
            ASSERT_TRUE(world.sceneManager().LoadSceneAsync("CourseScene"));
        else
            ASSERT_TRUE(world.sceneManager().LoadScene("CourseScene"));
        for (int frame = 0; frame < 10 && !screen; ++frame) world.Step(0.02f);
        ASSERT_NE(screen, nullptr);
        // What is drawn after this frame: the screen already hidden.
        EXPECT_FALSE(screen->activeSelf());
    }
}
