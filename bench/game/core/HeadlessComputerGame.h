/*
 * Builds a match entirely in code inside one world and steps it until the game manager reports the
 * end. ComputerGame::Start installs the fixed item data, registers BuildScene as the course scene,
 * starts a local game and then spawns the computer's participant. PlayToEnd relies on that setup:
 * each pass feeds the scripted touch and then advances the world by one fixed step. Turn results
 * flow the other way, from RecordingMode into the ShotLog that ComputerGame owns.
 */
#pragma once
// A whole game against the computer golfer on one headless device: the
// practice range with the match's screens, the swing controller, the shot
// camera and the match flow manager, a scripted human that pulls straight
// down on its turns, and the computer golfer at the champion level. Shared by
// the game tests and the benchmark that times a game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/net/NetworkIdentity.h"
#include "game/core/AIGolfer.h"
#include "game/core/CameraController.h"
#include "game/core/CourseLoader.h"
#include "game/core/GameHUD.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfBallTemplate.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"
#include "game/core/UIBallList.h"
#include "game/core/UIWind.h"
#include "game/modes/TestMode.h"
#include "game/net/AIPlayer.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIRewardScreen.h"
#include "tests/game/core/CoreTestWorld.h"
#include "tests/game/core/ShotTestWorld.h"  // brings the game namespace the swing scene needs
#include "tests/game/core/SwingScene.h"

namespace HeadlessGame {

using namespace Vantor;

inline constexpr const char* kMap = "PracticeRange";
// Start registers BuildScene under this name and passes it to the local game; kMap is the separate
// name by which the settings list the map.
inline constexpr const char* kScene = "AIPracticeRange";
inline constexpr int kShots = 6;

// What the game recorded at every turn end.
struct Shot {
    // Decided by the golfer's type, so a turn that ends without a golfer is logged as false.
    bool computer = false;
    float distance = 0;
    // Also false when the golfer or its ball is missing at the turn's end.
    bool atRest = false;
    bool timeOut = false;
    EFieldType field = EFieldType::None;
};
struct ShotLog {
    std::vector<Shot> shots;
};

// The test mode, noting every shot before it scores it.
class RecordingMode : public Engine::Cloneable<RecordingMode, TestMode> {
public:
    RecordingMode() = default;
    // The log pointer has to be copied by hand here: left out, a clone would start with the null
    // default and record nothing.
    RecordingMode(const RecordingMode& o) : Cloneable(o), log(o.log) {}
    // Borrowed, not owned; null turns the recording off while the scoring goes on.
    ShotLog* log = nullptr;
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType field,
                   bool isTimeOut) override {
        if (log) {
            GolfBall* ball = golfer ? golfer->Ball.Get() : nullptr;
            log->shots.push_back({dynamic_cast<AIGolfer*>(golfer) != nullptr, ballDist,
                                  ball && ball->HasStopped(), isTimeOut, field});
        }
        TestMode::OnTurnEnd(golfer, ballDist, field, isTimeOut);
    }
    // The next golfer aims from the camera's start pose, as the match's
    // modes put it back between turns.
    void SetupNextTurn(float waitTime) override {
        // Runs before the base call, so it acts on whoever is the current golfer at that moment. A
        // missing manager, golfer or camera skips just the reset.
        if (GameManager* gm = GameManager::Instance())
            if (Golfer* g = gm->CurrentGolfer())
                if (CameraController* cam = g->CameraCtrl()) cam->SetResetTransform();
        TestMode::SetupNextTurn(waitTime);
    }
};

// Answers for the two balls Start gives the computer. Any other pairing reads 0, for example
// "ball_long" with "WIND".
struct Catalog : MatchCatalog {
    float GetCatalogCustomDataFloat(const std::string& id, const std::string& key) const override {
        if (id == "ball_long" && key == "DISTANCE") return 10;
        if (id == "ball_wind" && key == "WIND") return 30;
        return 0;
    }
};
// Ten more per level on a base of 230: the level 2 that Start sets gives 230 + 20 = 250. Other ids
// give 0.
struct Inventory : MatchInventory {
    float GetItemUpgradeLevelDistance(const std::string& id, int level) const override {
        return id == "driver_ai" ? 230.f + 10.f * level : 0.f;
    }
};

inline Engine::GameObject* MakePlayer(Engine::World& w) {
    auto* g = w.CreateGameObject("Player");
    auto* id = g->AddComponent<Engine::Net::NetworkIdentity>();
    id->assetId = "Player";
    id->localPlayerAuthority = true;
    g->AddComponent<Player>();
    // Keeps the participant alive across scene loads; the golfers from MakeGolfer are not marked
    // this way.
    w.DontDestroyOnLoad(g);
    return g;
}

// The world's slot for the ball template. Start fills it before the local game begins, because
// MakeGolfer copies the pointer into each golfer it makes.
struct Templates {
    Engine::GameObject* ball = nullptr;
};

// Used for both sides: the network manager's golfer prefab passes false, the AIPlayer's passes
// true.
inline Engine::GameObject* MakeGolfer(Engine::World& w, bool computer) {
    auto* g = w.CreateGameObject(computer ? "AIGolfer" : "Golfer");
    auto* id = g->AddComponent<Engine::Net::NetworkIdentity>();
    id->assetId = computer ? "AIGolfer" : "Golfer";
    id->localPlayerAuthority = true;
    Golfer* golfer = computer ? static_cast<Golfer*>(g->AddComponent<AIGolfer>())
                                      : g->AddComponent<Golfer>();
    golfer->golfBallPrefab = w.Statics<Templates>().ball;
    g->AddComponent<InputControl>();
    return g;
}

// Runs when the scene manager loads kScene, so what it makes belongs to that scene, unlike the
// templates Start makes beforehand.
inline void BuildScene(Engine::World& w, const CourseData& course) {

    CourseLoader::Build(w, course);
    Engine::GameObject* ui = w.CreateGameObject("UI");
    auto* im = ui->AddComponent<InterfaceManager>();
    Engine::GameObject* hudObj = w.CreateGameObject("GameHUD", ui);
    auto* wind = w.CreateGameObject("Wind", hudObj)->AddComponent<UIWind>();
    auto* hud = hudObj->AddComponent<UI::GameHUD>();
    hud->id = "gameInfo";
    im->RegisterUI(hud);
    auto* ballList = w.CreateGameObject("BallList", ui)->AddComponent<UI::UIBallList>();
    ballList->id = "ballList";
    im->RegisterUI(ballList);
    auto* loading = w.CreateGameObject("Loading", ui)->AddComponent<UI::UILoading>();
    loading->id = "loading";
    im->RegisterUI(loading);
    auto* reward = w.CreateGameObject("Reward", ui)->AddComponent<UI::UIRewardScreen>();
    reward->id = "reward";
    im->RegisterUI(reward);
    // Takes each popup by its own type and switches its object off before registering it, so the
    // match begins with none showing.
    auto popup = [&](auto* p, const char* id) {
        p->id = id;
        p->gameObject().SetActive(false);
        im->RegisterPopup(p);
    };
    popup(w.CreateGameObject("TimeOut", ui)->AddComponent<UI::UIPopup>(), "timeOut");
    popup(w.CreateGameObject("Notice", ui)->AddComponent<UI::NoticePopup>(), "noticePopup");
    popup(w.CreateGameObject("Error", ui)->AddComponent<UI::ErrorPopup>(), "errorPopup");
    // HumanFrame aims its touch with this class's BallX and BallY, so the screen built here and
    // the scripted pull have to agree.
    ShotTest::SwingScreen screen(w);
    im->RegisterUI(screen.controller);
    w.CreateGameObject("Main Camera")->AddComponent<CameraController>();

    Engine::GameObject* g = w.CreateGameObject("GameManager");
    g->AddComponent<Engine::Net::NetworkIdentity>()->sceneId = 1;
    auto* gm = g->AddComponent<GameManager>();
    // The listener holds a Ref and tests it before use, so an empty one turns the event into a
    // no-op.
    Engine::Ref<UIWind> windRef(wind);
    gm->eventSetupMap.Add([windRef] {
        if (windRef) windRef->SetupAttribute();
    });
}

// One device playing a game against the computer on the practice range.
class ComputerGame {
public:
    // The seed is fixed so that games start from the same random state.
    ComputerGame() : world(Engine::World::Options{.name = "host", .seed = 31}) {}

    // Sets the game up and lets the computer join; an error text if it could not.
    std::string Start() {

        world.log.echoToStderr = false;
        world.log.StartCapture();
        ContentRoot::Set(world, SourceContent());
        // GameSetting::Instance() below takes no world, so this one is made current first. The
        // scope ends when Start returns.
        Engine::World::Scope scope(world);
        MatchCatalog::Install(world, std::make_unique<Catalog>());
        MatchInventory::Install(world, std::make_unique<Inventory>());

        // Made before the course scene loads, hence DontDestroyOnLoad; it is inactive because it
        // only serves as the pattern for the balls in play.
        Engine::GameObject* ballTemplate = GolfBallTemplate::Build(world);
        ballTemplate->SetActive(false);
        world.DontDestroyOnLoad(ballTemplate);
        world.Statics<Templates>().ball = ballTemplate;

        GameSetting* settings = GameSetting::Instance();
        MapDetaile map;
        map.mapName = kMap;
        map.turnTime = 30;
        map.minWindPower = 1;
        map.maxWindPower = 3;
        // Both lists hold the same single map, so either one leads to the practice range.
        settings->mapInfoList = {map};
        settings->singleMapInfoList = {map};
        Engine::GameObject* modeTemplate = world.CreateGameObject("ModeTemplate");
        world.DontDestroyOnLoad(modeTemplate);
        auto* mode = modeTemplate->AddComponent<RecordingMode>();
        // Set on the template; RecordingMode's copy constructor hands the pointer on to clones.
        mode->log = &log;
        mode->maxTurnCount = kShots;
        settings->modeList = {{EModeType::Multiplay, mode, ""}};

        std::string error;
        auto course =
            CourseLoader::Load(SourceContent() / "courses/PracticeRange.course.json", error);
        if (!course) return error;
        // The scene builder outlives this function's locals, so it shares ownership of the course
        // data instead of referring to it.
        auto shared = std::make_shared<const CourseData>(std::move(*course));
        world.sceneManager().Register(
            kScene, [shared](Engine::World& w, Engine::Scene&) { BuildScene(w, *shared); });
        // An empty builder makes the main scene's name known without putting anything in it.
        world.sceneManager().Register(NetworkManager::MainSceneName,
                                      [](Engine::World&, Engine::Scene&) {});

        net = world.CreateGameObject("NetworkManager")->AddComponent<NetworkManager>();
        net->SetPlayerPrefab("Player", MakePlayer);
        net->SetGolferPrefab("Golfer", [](Engine::World& w) { return MakeGolfer(w, false); });
        if (!net->StartLocalGame(EGameType::AIPlay, EModeType::Multiplay, kMap, kScene))
            return "the local game did not start";
        // The computer joins as the second participant once this device's own is listed.
        for (int i = 0; i < 50 && net->ConnectPlayerCount() < 1; ++i) Step();
        // Reached after at most 50 steps. Exactly one is required, so that the computer becomes
        // the second participant.
        if (net->ConnectPlayerCount() != 1) return "this device's participant is not listed";
        Engine::GameObject* aiObj = world.CreateGameObject("AIPlayer");
        auto* id = aiObj->AddComponent<Engine::Net::NetworkIdentity>();
        id->localPlayerAuthority = true;
        ai = aiObj->AddComponent<AIPlayer>();
        ai->golferPrefab = [](Engine::World& w) { return MakeGolfer(w, true); };
        ai->level = EAILevel::Champion;
        // The driver and ball ids must be ones Inventory and Catalog know, or their bonuses read
        // as 0. All of these fields are set before Spawn.
        ai->DriverID = "driver_ai";
        ai->UsedDriverLevel = 2;
        ai->ballIds = {"ball_wind", "ball_long"};
        if (!net->Spawn(aiObj)) return "the computer's participant did not spawn";
        // No step is taken in between, so the computer has to be listed by the time Spawn returns.
        if (net->ConnectPlayerCount() != 2) return "the computer did not join";
        return "";
    }

    void Step() { world.Step(world.time.fixedDeltaTime); }
    // Looked up afresh on each call because BuildScene makes the manager with the scene; callers
    // must expect null.
    GameManager* Manager() { return world.FindObjectOfType<GameManager>(true); }

    // The scripted human: on its own turn it touches the ball image, pulls
    // straight down for a second and lets go.
    void HumanFrame() {

        GameManager* gm = Manager();
        Golfer* g = gm ? gm->CurrentGolfer() : nullptr;
        auto& input = world.GetSystem<Engine::Input>();
        // Unless all of this holds, the count goes back to 0, so the next usable turn begins with
        // a new touch.
        if (!g || !g->hasAuthority() || gm->GameState() != EGameState::Ready || !g->InputEvent() ||
            !g->InputEvent()->bUsable) {
            humanFrame = 0;
            return;
        }
        const Engine::Vector2 ball{ShotTest::SwingScreen::BallX, ShotTest::SwingScreen::BallY};
        // Frame 0 touches the ball, frames 1 to 59 drag from 12 to 59 * 12 = 708 units below it,
        // and frame 60 lifts at that same 708, so the release adds no movement.
        if (humanFrame == 0)
            input.PointerDown(0, ball);
        else if (humanFrame < 60)
            input.PointerMove(0, ball - Engine::Vector2{0, 12.f * humanFrame});
        else if (humanFrame == 60)
            input.PointerUp(0, ball - Engine::Vector2{0, 12.f * 59});
        // Counts on past 60, where no branch matches, so one turn gets one pull.
        ++humanFrame;
    }

    // Plays until the game ends (or six minutes of virtual time), with the
    // scripted human and a hook after every frame; true when it ended.
    bool PlayToEnd(
        const std::function<void(GameManager*, AIGolfer*)>& afterFrame = {}) {
        for (int steps = 0; steps < kMaxSteps; ++steps) {
            // Tested before any input or step, so a game already over returns true at once.
            GameManager* gm = Manager();
            if (gm && gm->GameState() == EGameState::End) return true;
            HumanFrame();
            Step();
            // Fetched again because the step may have changed the scene. The hook's golfer is null
            // on the human's turn, since the cast fails.
            gm = Manager();
            if (afterFrame && gm)
                afterFrame(gm, dynamic_cast<AIGolfer*>(gm->CurrentGolfer()));
        }
        return false;
    }

    // 18000 steps, which is six minutes at a fixed step of 1/50 second.
    static constexpr int kMaxSteps = 50 * 60 * 6;  // six minutes of virtual time

    Engine::World world;
    // Points to a component living in the world, not owned here; null until Start creates it.
    NetworkManager* net = nullptr;
    AIPlayer* ai = nullptr;
    ShotLog log;
    int humanFrame = 0;
};

}  // namespace HeadlessGame
