/*
 * Builds a complete game device in memory so that tests can play a match without content files.
 * Constructing a Device fills its World with the account recorder, the templates, the settings and
 * the connection manager, and registers BuildCourse as the builder of the course scene. The match
 * objects therefore appear when that scene is loaded, not when the Device is made. The ball
 * template passes from the constructor to MakeGolfer through the World's statics, which keeps
 * several devices in one process apart. Tests then advance a device with Step and play shots with
 * Record and Shoot.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetworkIdentity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/core/CameraController.h"
#include "game/core/GameHUD.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/UIBallList.h"
#include "game/core/UIWind.h"
#include "game/modes/TestMode.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/ReturnMainPopup.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIRewardScreen.h"
#include "tests/common/RecordingMatchAccount.h"

// One device set up for a game on the course "Course" (map "Palm Point",
// 15 s turns): the connection manager with the participant and golfer
// templates, the settings with a test-mode template, and a course scene with
// the match flow manager, one tee set with markers every 50 yards, the HUD,
// the ball list, the loading screen and the popups.
namespace MatchFixture {

using namespace Engine;
using namespace Vantor;

inline constexpr const char* kMap = "Palm Point";

// The mode of the current World's running game, or none.
inline Mode* RunningMode() {
    // The cast yields null both when no mode is running and when the running object is not a Mode,
    // so callers must check the result.
    return dynamic_cast<Mode*>(GameManager::GameMode());
}
inline constexpr const char* kCourse = "Course";
inline constexpr float kTurnTime = 15.f;

// Kept per World. The Device constructor fills it before it registers MakeGolfer, which reads it;
// a golfer made in a World without that step would get a null ball prefab.
struct Templates {
    GameObject* ball = nullptr;
};

// Builds one participant. It is marked to survive scene loads because the participant must still
// be there when the game moves between the main scene and the course.
inline GameObject* MakePlayer(World& w) {
    auto* g = w.CreateGameObject("Player");
    auto* id = g->AddComponent<Net::NetworkIdentity>();
    id->assetId = "Player";
    id->localPlayerAuthority = true;
    g->AddComponent<Player>();
    w.DontDestroyOnLoad(g);
    return g;
}

// Builds one golfer with the ball template of its own World. Unlike the participant it is not
// marked to survive a scene load.
inline GameObject* MakeGolfer(World& w) {
    auto* g = w.CreateGameObject("Golfer");
    auto* id = g->AddComponent<Net::NetworkIdentity>();
    id->assetId = "Golfer";
    id->localPlayerAuthority = true;
    auto* golfer = g->AddComponent<Golfer>();
    golfer->golfBallPrefab = w.Statics<Templates>().ball;
    g->AddComponent<InputControl>();
    return g;
}

// Fills the course scene. The interface manager comes first because each screen and popup
// registers with it, and the game manager comes last, when the wind display its map setup event
// refers to already exists.
inline void BuildCourse(World& world) {
    // The screens.
    GameObject* ui = world.CreateGameObject("UI");
    auto* im = ui->AddComponent<InterfaceManager>();
    GameObject* hudObj = world.CreateGameObject("GameHUD", ui);
    auto* wind = world.CreateGameObject("Wind", hudObj)->AddComponent<UIWind>();
    auto* hud = hudObj->AddComponent<UI::GameHUD>();
    hud->id = "gameInfo";
    im->RegisterUI(hud);
    auto* ballList = world.CreateGameObject("BallList", ui)->AddComponent<UI::UIBallList>();
    ballList->id = "ballList";
    im->RegisterUI(ballList);
    auto* loading = world.CreateGameObject("Loading", ui)->AddComponent<UI::UILoading>();
    loading->id = "loading";
    im->RegisterUI(loading);
    auto* reward = world.CreateGameObject("Reward", ui)->AddComponent<UI::UIRewardScreen>();
    reward->id = "reward";
    im->RegisterUI(reward);
    // Takes any popup type, sets the id before registering, and leaves the popup hidden so that it
    // shows only when the match opens it.
    auto popup = [&](auto* p, const char* id) {
        p->id = id;
        p->gameObject().SetActive(false);
        im->RegisterPopup(p);
    };
    popup(world.CreateGameObject("TimeOut", ui)->AddComponent<UI::UIPopup>(), "timeOut");
    popup(UI::NoticePopup::Build(world, ui), "noticePopup");
    popup(UI::ErrorPopup::Build(world, ui), "errorPopup");
    popup(world.CreateGameObject("ReturnMain", ui)->AddComponent<ReturnMainPopup>(), "returnMain");
    world.CreateGameObject("Main Camera")->AddComponent<CameraController>();

    // One tee set along +z with markers every 50 yards.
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
    // Gives six markers, 50 to 300. The name and the z position carry the same number, so the
    // marker "150" stands at z 150 from the tee set.
    for (int yards = 50; yards <= 300; yards += 50) {
        GameObject* m = world.CreateGameObject(std::to_string(yards), guide);
        m->transform().SetLocalPosition({0, 0, static_cast<float>(yards)});
        m->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    }
    GameObject* teeManager = world.CreateGameObject("GolfTeeManager");
    // The object is inactive while the component is added and its list filled, so the tee manager
    // first becomes active with the tee set already in place. Its entry carries kMap, the same
    // name the settings record uses.
    teeManager->SetActive(false);
    auto* tees = teeManager->AddComponent<GolfTeeManager>();
    tees->golfTeeList.push_back({set, kMap, true});
    teeManager->SetActive(true);

    // The match flow manager, scene object 1 on every device.
    GameObject* g = world.CreateGameObject("GameManager");
    g->AddComponent<Net::NetworkIdentity>()->sceneId = 1;
    auto* gm = g->AddComponent<GameManager>();
    // The handler holds a checked reference instead of a raw pointer, so the event does nothing if
    // the wind display is gone by the time it fires.
    Ref<UIWind> windRef(wind);
    gm->eventSetupMap.Add([windRef] {
        if (windRef) windRef->SetupAttribute();
    });
}

// A device: its World, its connection manager and its settings.
struct Device {
    explicit Device(std::string name, uint32_t seed = 7)
        : world(World::Options{.name = std::move(name), .seed = seed}) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        // The raw pointer is taken before ownership moves into the World, and lets tests read the
        // recorded calls while the World owns the recorder.
        auto recorder = std::make_unique<RecordingMatchAccount>();
        account = recorder.get();
        MatchAccount::Install(world, std::move(recorder));
        // GameSetting::Instance() takes no World, so this scope decides whose settings are filled
        // below. Without it, two devices in one test could not be told apart.
        World::Scope scope(world);
        GameObject* ballTemplate = world.CreateGameObject("BallTemplate");
        ballTemplate->AddComponent<GolfBall>();
        // Inactive, so the template takes no part in the game itself, and kept over scene loads,
        // because golfers made on the course still need it.
        ballTemplate->SetActive(false);
        world.DontDestroyOnLoad(ballTemplate);
        world.Statics<Templates>().ball = ballTemplate;

        settings = GameSetting::Instance();
        MapDetaile map;
        map.mapName = kMap;
        map.turnTime = kTurnTime;
        map.minWindPower = 1;
        map.maxWindPower = 9;
        // The same record goes in both lists, so the map is found for multiplayer and single games
        // alike.
        settings->mapInfoList = {map};
        settings->singleMapInfoList = {map};
        GameObject* modeTemplate = world.CreateGameObject("TestModeTemplate");
        world.DontDestroyOnLoad(modeTemplate);
        mode = modeTemplate->AddComponent<TestMode>();
        // Both mode types share one TestMode object, so a multiplayer game also runs the test mode
        // and needs no real rules.
        settings->modeList = {{EModeType::Test, mode, ""}, {EModeType::Multiplay, mode, ""}};

        world.sceneManager().Register(kCourse, [](World& w, Scene&) { BuildCourse(w); });
        // The main scene is registered with an empty builder so that a device can go back to it;
        // nothing is created there.
        world.sceneManager().Register(NetworkManager::MainSceneName, [](World&, Scene&) {});

        GameObject* netObj = world.CreateGameObject("NetworkManager");
        net = netObj->AddComponent<NetworkManager>();
        // The names registered here match the assetId values that the two maker functions write
        // into the network identities.
        net->SetPlayerPrefab("Player", MakePlayer);
        net->SetGolferPrefab("Golfer", MakeGolfer);
    }

    // Looked up on each call, because the manager belongs to the course scene: it is null before
    // that scene is built, and a reload makes a new one.
    GameManager* Manager() { return world.FindObjectOfType<GameManager>(true); }
    // What the match asked of the account.
    RecordingMatchAccount& Account() { return *account; }
    UI::GameHUD* HUD() { return world.FindObjectOfType<UI::GameHUD>(true); }
    // This device's own golfer.
    Golfer* OwnGolfer() {
        // The course can hold golfers of both participants, so authority picks out this device's
        // own. The result is null until such a golfer exists.
        for (Golfer* g : world.FindObjectsOfType<Golfer>(true))
            if (g->hasAuthority()) return g;
        return nullptr;
    }
    EGameState State() {
        GameManager* gm = Manager();
        // Without a manager the state reads as None, so tests can poll it before the course is
        // loaded.
        return gm ? gm->GameState() : EGameState::None;
    }
    // Advances the World by exactly one fixed time step.
    void Step() { world.Step(world.time.fixedDeltaTime); }

    // The pointers below do not own anything; they refer to objects held by this World and are
    // valid only as long as it is.
    World world;
    NetworkManager* net = nullptr;
    GameSetting* settings = nullptr;
    TestMode* mode = nullptr;
    RecordingMatchAccount* account = nullptr;
};

// A shot as the swing input would leave it, and the record the ball flies.
inline ShootingInfoSnapshot Record(float vz, bool perfect = false) {
    ShootingInfoSnapshot s;
    // Only the forward speed and the flight type vary: Record(30.f) gives a Fade with velocity
    // (0.5, 20, 30), and passing true turns it into a perfect Strait.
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
    // Nothing has been changed at this point, so a false result leaves the device as it was. It
    // also covers the other participant's turn, where the current golfer exists but this device
    // has no authority over it.
    if (!g || !g->hasAuthority() || !g->Ball) return false;
    // The record and the pulling power must be in place before StartShooting, which begins the
    // shot.
    g->Ball->scriptedShot = record;
    g->InputEvent()->pullingPower = {0, 0, 0.8f};
    g->StartShooting();
    return true;
}

}  // namespace MatchFixture
