#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/net/InMemoryNetwork.h"
#include "engine/scene/World.h"
#include "game/ui/GameHUD.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/modes/MultiplayMode.h"
#include "game/modes/TestMode.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/scenes/CourseScene.h"
#include "tests/common/RecordingMatchAccount.h"

// One device set up by the course scene's builder for a game on the course
// "Course" (map "Palm Point", 15 s turns, a test-mode template): the course is
// one tee set with markers every 50 yards, the ball a bare one, and no swing
// screen reads the touches.
namespace MatchFixture {

using namespace Engine;
using namespace Vantor;

inline constexpr const char* kMap = "Palm Point";

// The mode of the current World's running game, or none.
inline Mode* RunningMode() {
    return dynamic_cast<Mode*>(GameManager::GameMode());
}
inline constexpr const char* kCourse = "Course";
inline constexpr float kTurnTime = 15.f;

// One tee set along +z with markers every 50 yards.
inline void BuildCourse(World& world) {
    GameObject* set = world.CreateGameObject("PalmPointTee");
    set->tag = "GolfTee";
    auto child = [&](const char* name, const char* tag, Vector3 at, GameObject* parent) {
        GameObject* g = world.CreateGameObject(name, parent);
        g->tag = tag;
        g->transform().SetLocalPosition(at);
        return g;
    };
    child("Respawn", "Respawn", {0, 0.2f, 0}, set);
    child("GolfTeePosition", "GolfTeePosition", {0, 0, 0}, set);
    GameObject* guide = child("FieldGuide", "FieldGuide", {}, set);
    for (int yards = 50; yards <= 300; yards += 50) {
        GameObject* m = world.CreateGameObject(std::to_string(yards), guide);
        m->transform().SetLocalPosition({0, 0, static_cast<float>(yards)});
        m->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    }
    GameObject* teeManager = world.CreateGameObject("GolfTeeManager");
    teeManager->SetActive(false);
    auto* tees = teeManager->AddComponent<GolfTeeManager>();
    tees->golfTeeList.push_back({set, kMap, true});
    teeManager->SetActive(true);
}

// A golfer of this device as the connection manager spawns it.
inline GameObject* MakeGolfer(World& w) {
    return CourseScene::MakeGolfer(w);
}

// A device: its World, its connection manager and its settings; `course` lays
// out the course of its scene.
struct Device {
    explicit Device(std::string name, uint32_t seed = 7,
                    std::function<void(World&)> course = BuildCourse)
        : world(World::Options{.name = std::move(name), .seed = seed}) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        auto recorder = std::make_unique<RecordingMatchAccount>();
        account = recorder.get();
        MatchAccount::Install(world, std::move(recorder));
        CourseScene::Options options;
        options.scene = kCourse;
        options.map = kMap;
        options.buildCourse = std::move(course);
        options.turnTime = kTurnTime;
        options.maxWindPower = 9;
        options.modes = {EModeType::Test, EModeType::Multiplay};
        options.addMode = [](GameObject& g) { return g.AddComponent<MultiplayMode>(); };
        // The tests set the pull and the shot themselves.
        options.swingScreen = false;
        // A bare ball: the shots fly the records they are given.
        options.makeBall = [](World& w) {
            GameObject* ball = w.CreateGameObject("BallTemplate");
            ball->AddComponent<GolfBall>();
            return ball;
        };
        CourseScene::Device device = CourseScene::Prepare(world, options);
        net = device.net;
        settings = device.settings;
        mode = static_cast<MultiplayMode*>(device.mode);
        // Test play keeps the mode of test play.
        {
            World::Scope scope(world);
            GameObject* testTemplate = world.CreateGameObject("TestModeTemplate");
            world.DontDestroyOnLoad(testTemplate);
            testMode = testTemplate->AddComponent<TestMode>();
            for (auto& detail : settings->modeList)
                if (detail.modeType == EModeType::Test) detail.mode = testMode;
        }
        ballTemplate = device.ballTemplate;
    }

    GameManager* Manager() { return world.FindObjectOfType<GameManager>(true); }
    // What the match asked of the account.
    RecordingMatchAccount& Account() { return *account; }
    UI::GameHUD* HUD() { return world.FindObjectOfType<UI::GameHUD>(true); }
    // This device's own golfer.
    Golfer* OwnGolfer() {
        for (Golfer* g : world.FindObjectsOfType<Golfer>(true))
            if (g->hasAuthority()) return g;
        return nullptr;
    }
    EGameState State() {
        GameManager* gm = Manager();
        return gm ? gm->GameState() : EGameState::None;
    }
    void Step() { world.Step(world.time.fixedDeltaTime); }

    World world;
    NetworkManager* net = nullptr;
    GameSetting* settings = nullptr;
    MultiplayMode* mode = nullptr;  // the 1-vs-1 games'
    TestMode* testMode = nullptr;   // test play's
    GameObject* ballTemplate = nullptr;
    RecordingMatchAccount* account = nullptr;
};

// A host and a client device joined by the in-memory transport for a 1-vs-1 game.
struct DevicePair {
    explicit DevicePair(const std::function<void(World&)>& course = BuildCourse)
        : host("host", 11, course), client("client", 99, course) {}
    virtual ~DevicePair() = default;

    // Starts the game on both, steps until each lists both participants, and
    // takes both into the course.
    bool Join() {
        {
            World::Scope s(host.world);
            if (!host.net->StartMatchHost(network.CreateTransport("match"), kMap, kCourse))
                return false;
        }
        {
            World::Scope s(client.world);
            if (!client.net->StartMatchClient(network.CreateTransport("match"), kMap, kCourse))
                return false;
        }
        if (!StepUntil([&] {
                return host.net->ConnectPlayerCount() == 2 && client.net->ConnectPlayerCount() == 2;
            }))
            return false;
        host.net->EnterCourse();
        client.net->EnterCourse();
        return true;
    }
    virtual void Step() {
        host.Step();
        client.Step();
    }
    bool StepUntil(const std::function<bool()>& done, int maxSteps = 4000) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    Engine::Net::InMemoryNetwork network;
    Device host;
    Device client;
};

// A shot as the swing input would leave it, and the record the ball flies.
inline ShootingInfoSnapshot Record(float vz, bool perfect = false) {
    ShootingInfoSnapshot s;
    s.flightType = perfect ? EBallFlightType::Strait : EBallFlightType::Fade;
    s.isPerfect = perfect;
    s.velocityX = 0.5f;
    s.velocityY = 20.f;
    s.velocityZ = vz;
    return s;
}

// Starts the current golfer's shot on its own device through the shot entry.
inline bool Shoot(Device& d, const ShootingInfoSnapshot& record) {
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    Golfer* g = gm ? gm->CurrentGolfer() : nullptr;
    if (!g || !g->hasAuthority() || !g->Ball) return false;
    g->Ball->scriptedShot = record;
    g->InputEvent()->pullingPower = {0, 0, 0.8f};
    g->StartShooting();
    return true;
}

}  // namespace MatchFixture
