#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/net/NetworkIdentity.h"
#include "game/core/BallAbility.h"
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
#include "tests/game/core/ShotTestWorld.h"
#include "tests/game/core/SwingScene.h"

using namespace Vantor;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::World;

namespace {

constexpr const char* kMap = "PracticeRange";
constexpr const char* kScene = "AIPracticeRange";
constexpr int kShots = 6;

// What the game recorded at every turn end.
struct Shot {
    bool computer = false;
    float distance = 0;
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
    RecordingMode(const RecordingMode& o) : Cloneable(o), log(o.log) {}
    ShotLog* log = nullptr;
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType field, bool isTimeOut) override {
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
        if (GameManager* gm = GameManager::Instance())
            if (Golfer* g = gm->CurrentGolfer())
                if (CameraController* cam = g->CameraCtrl()) cam->SetResetTransform();
        TestMode::SetupNextTurn(waitTime);
    }
};

struct Catalog : MatchCatalog {
    float GetCatalogCustomDataFloat(const std::string& id, const std::string& key) const override {
        if (id == "ball_long" && key == "DISTANCE") return 10;
        if (id == "ball_wind" && key == "WIND") return 30;
        return 0;
    }
};
struct Inventory : MatchInventory {
    float GetItemUpgradeLevelDistance(const std::string& id, int level) const override {
        return id == "driver_ai" ? 230.f + 10.f * level : 0.f;
    }
};

GameObject* MakePlayer(World& w) {
    auto* g = w.CreateGameObject("Player");
    auto* id = g->AddComponent<Engine::Net::NetworkIdentity>();
    id->assetId = "Player";
    id->localPlayerAuthority = true;
    g->AddComponent<Player>();
    w.DontDestroyOnLoad(g);
    return g;
}

struct Templates {
    GameObject* ball = nullptr;
};

GameObject* MakeGolfer(World& w, bool computer) {
    auto* g = w.CreateGameObject(computer ? "AIGolfer" : "Golfer");
    auto* id = g->AddComponent<Engine::Net::NetworkIdentity>();
    id->assetId = computer ? "AIGolfer" : "Golfer";
    id->localPlayerAuthority = true;
    Golfer* golfer =
        computer ? static_cast<Golfer*>(g->AddComponent<AIGolfer>()) : g->AddComponent<Golfer>();
    golfer->golfBallPrefab = w.Statics<Templates>().ball;
    g->AddComponent<InputControl>();
    return g;
}

// The practice range with the match's screens, the swing controller, the shot
// camera and the match flow manager.
void BuildScene(World& w, const CourseData& course) {
    CourseLoader::Build(w, course);
    GameObject* ui = w.CreateGameObject("UI");
    auto* im = ui->AddComponent<InterfaceManager>();
    GameObject* hudObj = w.CreateGameObject("GameHUD", ui);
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
    auto popup = [&](auto* p, const char* id) {
        p->id = id;
        p->gameObject().SetActive(false);
        im->RegisterPopup(p);
    };
    popup(w.CreateGameObject("TimeOut", ui)->AddComponent<UI::UIPopup>(), "timeOut");
    popup(w.CreateGameObject("Notice", ui)->AddComponent<UI::NoticePopup>(), "noticePopup");
    popup(w.CreateGameObject("Error", ui)->AddComponent<UI::ErrorPopup>(), "errorPopup");
    ShotTest::SwingScreen screen(w);
    im->RegisterUI(screen.controller);
    w.CreateGameObject("Main Camera")->AddComponent<CameraController>();

    GameObject* g = w.CreateGameObject("GameManager");
    g->AddComponent<Engine::Net::NetworkIdentity>()->sceneId = 1;
    auto* gm = g->AddComponent<GameManager>();
    Engine::Ref<UIWind> windRef(wind);
    gm->eventSetupMap.Add([windRef] {
        if (windRef) windRef->SetupAttribute();
    });
}

// One device playing a game against the computer on the practice range.
struct ComputerGame : ::testing::Test {
    explicit ComputerGame() : world(World::Options{.name = "host", .seed = 31}) {}

    void SetUp() override {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        ContentRoot::Set(world, SourceContent());
        World::Scope scope(world);
        MatchCatalog::Install(world, std::make_unique<Catalog>());
        MatchInventory::Install(world, std::make_unique<Inventory>());

        GameObject* ballTemplate = GolfBallTemplate::Build(world);
        ballTemplate->SetActive(false);
        world.DontDestroyOnLoad(ballTemplate);
        world.Statics<Templates>().ball = ballTemplate;

        GameSetting* settings = GameSetting::Instance();
        MapDetaile map;
        map.mapName = kMap;
        map.turnTime = 30;
        map.minWindPower = 1;
        map.maxWindPower = 3;
        settings->mapInfoList = {map};
        settings->singleMapInfoList = {map};
        GameObject* modeTemplate = world.CreateGameObject("ModeTemplate");
        world.DontDestroyOnLoad(modeTemplate);
        auto* mode = modeTemplate->AddComponent<RecordingMode>();
        mode->log = &log;
        mode->maxTurnCount = kShots;
        settings->modeList = {{EModeType::Multiplay, mode, ""}};

        std::string error;
        auto course =
            CourseLoader::Load(SourceContent() / "courses/PracticeRange.course.json", error);
        ASSERT_TRUE(course) << error;
        auto shared = std::make_shared<const CourseData>(std::move(*course));
        world.sceneManager().Register(
            kScene, [shared](World& w, Engine::Scene&) { BuildScene(w, *shared); });
        world.sceneManager().Register(NetworkManager::MainSceneName, [](World&, Engine::Scene&) {});

        net = world.CreateGameObject("NetworkManager")->AddComponent<NetworkManager>();
        net->SetPlayerPrefab("Player", MakePlayer);
        net->SetGolferPrefab("Golfer", [](World& w) { return MakeGolfer(w, false); });
        ASSERT_TRUE(net->StartLocalGame(EGameType::AIPlay, EModeType::Multiplay, kMap, kScene));
        // The computer joins as the second participant once this device's own is listed.
        for (int i = 0; i < 50 && net->ConnectPlayerCount() < 1; ++i) Step();
        ASSERT_EQ(net->ConnectPlayerCount(), 1);
        GameObject* aiObj = world.CreateGameObject("AIPlayer");
        auto* id = aiObj->AddComponent<Engine::Net::NetworkIdentity>();
        id->localPlayerAuthority = true;
        ai = aiObj->AddComponent<AIPlayer>();
        ai->golferPrefab = [](World& w) { return MakeGolfer(w, true); };
        ai->level = EAILevel::Champion;
        ai->DriverID = "driver_ai";
        ai->UsedDriverLevel = 2;
        ai->ballIds = {"ball_wind", "ball_long"};
        ASSERT_TRUE(net->Spawn(aiObj));
        ASSERT_EQ(net->ConnectPlayerCount(), 2);
    }

    void Step() { world.Step(world.time.fixedDeltaTime); }
    GameManager* Manager() { return world.FindObjectOfType<GameManager>(true); }

    // The scripted human: on its own turn it touches the ball image, pulls
    // straight down for a second and lets go.
    void HumanFrame() {
        GameManager* gm = Manager();
        Golfer* g = gm ? gm->CurrentGolfer() : nullptr;
        auto& input = world.GetSystem<Engine::Input>();
        if (!g || !g->hasAuthority() || gm->GameState() != EGameState::Ready || !g->InputEvent() ||
            !g->InputEvent()->bUsable) {
            humanFrame = 0;
            return;
        }
        const Vector2 ball{ShotTest::SwingScreen::BallX, ShotTest::SwingScreen::BallY};
        if (humanFrame == 0)
            input.PointerDown(0, ball);
        else if (humanFrame < 60)
            input.PointerMove(0, ball - Vector2{0, 12.f * humanFrame});
        else if (humanFrame == 60)
            input.PointerUp(0, ball - Vector2{0, 12.f * 59});
        ++humanFrame;
    }

    // Plays until the game ends (or six minutes of virtual time), with the
    // scripted human and a hook after every frame; true when it ended.
    bool PlayToEnd(const std::function<void(GameManager*, AIGolfer*)>& afterFrame = {}) {
        for (int steps = 0; steps < 50 * 60 * 6; ++steps) {
            GameManager* gm = Manager();
            if (gm && gm->GameState() == EGameState::End) return true;
            HumanFrame();
            Step();
            gm = Manager();
            if (afterFrame && gm) afterFrame(gm, dynamic_cast<AIGolfer*>(gm->CurrentGolfer()));
        }
        return false;
    }

    World world;
    NetworkManager* net = nullptr;
    AIPlayer* ai = nullptr;
    ShotLog log;
    int humanFrame = 0;
};

TEST_F(ComputerGame, HumanAndComputerPlayEveryShotToRestWithADistance) {
    World::Scope scope(world);
    std::vector<double> firstActions;  // seconds from a computer turn's start to its first step
    double turnStart = -1;
    bool pulled = false;
    int stepsAtStart = 0;
    int steps = 0;
    const int maxSteps = 50 * 60 * 6;  // six minutes of virtual time
    for (; steps < maxSteps; ++steps) {
        GameManager* gm = Manager();
        if (gm && gm->GameState() == EGameState::End) break;
        HumanFrame();
        Step();
        gm = Manager();
        auto* computer = gm ? dynamic_cast<AIGolfer*>(gm->CurrentGolfer()) : nullptr;
        if (computer && gm->GameState() == EGameState::Ready) {
            if (turnStart < 0) {
                turnStart = world.time.time - world.time.fixedDeltaTime;
                stepsAtStart = computer->stateSteps;
                pulled = false;
            }
            if (!pulled && computer->stateSteps > stepsAtStart) {
                firstActions.push_back(world.time.time - turnStart);
                pulled = true;
            }
        } else {
            turnStart = -1;
        }
    }
    ASSERT_LT(steps, maxSteps) << "the game did not reach its end";

    GameManager* gm = Manager();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->GolferList().size(), 2u);
    Golfer* human = gm->GetOwnerGolfer();
    auto* computer = dynamic_cast<AIGolfer*>(gm->GetOtherGolfer());
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    EXPECT_TRUE(human->hasAuthority());
    EXPECT_FALSE(computer->hasAuthority());

    // Every shot of both golfers flew, came to rest and was measured.
    ASSERT_EQ(log.shots.size(), static_cast<size_t>(kShots));
    int computerShots = 0;
    for (size_t i = 0; i < log.shots.size(); ++i) {
        SCOPED_TRACE(i);
        const Shot& s = log.shots[i];
        computerShots += s.computer ? 1 : 0;
        // The computer (participant 1) opens the game; the turns alternate.
        EXPECT_EQ(s.computer, i % 2 == 0);
        EXPECT_FALSE(s.timeOut);
        EXPECT_TRUE(s.atRest);
        // Full pulls: the computer's 250-yard driver against the human's
        // default 570 (a tail wind may carry one off the range's end).
        EXPECT_GT(s.distance, s.computer ? 200.f : 300.f);
        EXPECT_LT(s.distance, s.computer ? 400.f : 700.f);
    }
    EXPECT_EQ(computerShots, kShots / 2);
    EXPECT_GT(computer->TurnInfo().TotalDistance(), 0);
    EXPECT_GT(human->TurnInfo().TotalDistance(), 0);

    // Its first action (the turn's reading) comes 2.5 to 3.5 s after the turn
    // starts; each of the two waits ends on a frame boundary (20 ms).
    ASSERT_EQ(firstActions.size(), static_cast<size_t>(kShots / 2));
    for (double t : firstActions) {
        EXPECT_GE(t, 2.5 - 0.06);
        EXPECT_LE(t, 3.5 + 0.06);
    }

    // It read the participant: level, driver and its distance (240 × 1.2);
    // the long ball adds its 10 and the target stays the same every turn.
    EXPECT_EQ(computer->Level(), EAILevel::Champion);
    EXPECT_EQ(computer->SelectedDriverID(), "driver_ai");
    EXPECT_EQ(computer->selectedDriverLevel(), "2");
    EXPECT_FLOAT_EQ(computer->BaseDriverDist(), 250.f * 1.2f);
    // Each ball flies with its own golfer's driver.
    EXPECT_FLOAT_EQ(computer->Ball->Ability()->driverDistance, 250.f);
    EXPECT_FLOAT_EQ(human->Ball->Ability()->driverDistance, 570.f);
    // Its ball: the long one without cross wind, the wind one against a strong
    // one; either way the target is built on the driver's own distance.
    const std::string chosen = computer->SelectedBallId();
    EXPECT_TRUE(chosen == "ball_long" || chosen == "ball_wind") << chosen;
    EXPECT_FLOAT_EQ(computer->DriverDist(),
                    (250.f * 1.2f + (chosen == "ball_long" ? 10 : 0)) * 1.2f);
    EXPECT_EQ(computer->SelectedItemId(), chosen);
    // The ball list took the computer's choice.
    EXPECT_EQ(gm->BallList()->otherSelectedBallId, chosen);
}

// The orbit cannot bring the aim point into view: the computer aims from as
// close as it gets instead of waiting in the camera turn for the time-out.
TEST_F(ComputerGame, ATargetBeyondTheOrbitLimitStillGetsItsShot) {
    World::Scope scope(world);
    bool shifted = false;
    ASSERT_TRUE(PlayToEnd([&](GameManager* gm, AIGolfer* computer) {
        if (!computer || gm->GameState() != EGameState::Ready) {
            shifted = false;
            return;
        }
        if (shifted) return;
        shifted = true;
        // The camera stands 40 yards to the right and may not orbit at all.
        CameraController* cam = computer->CameraCtrl();
        cam->maxAngle = 0;
        cam->transform().SetPosition(cam->transform().position() + Vector3{40, 0, 0});
        cam->SetupTarget(computer->Ball.Get());
    }));
    World::Scope again(world);
    auto* computer = dynamic_cast<AIGolfer*>(Manager()->GetOtherGolfer());
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->focusGiveUps, kShots / 2);
    ASSERT_EQ(log.shots.size(), static_cast<size_t>(kShots));
    for (const Shot& s : log.shots) {
        EXPECT_FALSE(s.timeOut);
        EXPECT_TRUE(s.atRest);
    }
}

// A time-out while the finger pulls: back to Ready, no shot, and the next
// turn is played as usual.
TEST_F(ComputerGame, ATimeOutWhilePullingMakesNoShotAndTheNextTurnPlays) {
    World::Scope scope(world);
    int shotsBefore = -1;
    bool timedOut = false;
    ASSERT_TRUE(PlayToEnd([&](GameManager* gm, AIGolfer* computer) {
        if (timedOut || !computer || gm->GameState() != EGameState::Ready) return;
        if (computer->CurrentRoutineState() != AIGolfer::EState::Pull) return;
        // The first pull of the game runs into the end of the turn.
        shotsBefore = computer->setShootingCount;
        gm->SetTimer(-0.99f);
        timedOut = true;
    }));
    World::Scope again(world);
    auto* computer = dynamic_cast<AIGolfer*>(Manager()->GetOtherGolfer());
    ASSERT_NE(computer, nullptr);
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(shotsBefore, 0);
    ASSERT_EQ(log.shots.size(), static_cast<size_t>(kShots));
    // The computer's first turn ended by the time-out with no shot; its
    // other turns were shots at rest.
    EXPECT_TRUE(log.shots[0].computer);
    EXPECT_TRUE(log.shots[0].timeOut);
    EXPECT_EQ(log.shots[0].distance, 0.f);
    for (size_t i = 1; i < log.shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(log.shots[i].timeOut);
        EXPECT_TRUE(log.shots[i].atRest);
    }
    EXPECT_EQ(computer->setShootingCount, kShots / 2 - 1);
    EXPECT_EQ(computer->State(), AIGolfer::EState::Ready);
    EXPECT_EQ(computer->TurnInfo().IsFields.front(), false);
}

}  // namespace
