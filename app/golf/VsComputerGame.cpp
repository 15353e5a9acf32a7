#include "app/golf/VsComputerGame.h"

#include <algorithm>

#include "app/golf/BallTrail.h"
#include "app/golf/GolfLook.h"
#include "app/golf/CourseView.h"
#include "app/golf/VsComputerBoard.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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
#include "game/core/UIController.h"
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

using namespace Vantor;
using Engine::Color;
using Engine::GameObject;
using Engine::World;

namespace {

constexpr const char* kScene = "VsComputer";

struct GameStatics {
    GameObject* ballTemplate = nullptr;
    std::vector<VsComputerGame::Shot> shots;
};

// The test mode, noting every turn before it scores it.
class RecordingMode : public Engine::Cloneable<RecordingMode, TestMode> {
public:
    RecordingMode() = default;
    RecordingMode(const RecordingMode& o) : Cloneable(o) {}
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType field, bool isTimeOut) override {
        world().Statics<GameStatics>().shots.push_back({dynamic_cast<AIGolfer*>(golfer) != nullptr,
                                                        ballDist, isTimeOut,
                                                        !isTimeOut && IsFieldIn(field)});
        TestMode::OnTurnEnd(golfer, ballDist, field, isTimeOut);
    }
    // The next golfer aims from the camera's start pose.
    void SetupNextTurn(float waitTime) override {
        if (GameManager* gm = GameManager::Instance())
            if (Golfer* g = gm->CurrentGolfer())
                if (CameraController* cam = g->CameraCtrl()) cam->SetResetTransform();
        TestMode::SetupNextTurn(waitTime);
    }
};

// Stand-ins for the back-end catalog and the inventory until an account is
// played: the computer's driver and the two balls it may choose from.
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

GameObject* MakeGolfer(World& w, bool computer) {
    auto* g = w.CreateGameObject(computer ? "AIGolfer" : "Golfer");
    auto* id = g->AddComponent<Engine::Net::NetworkIdentity>();
    id->assetId = computer ? "AIGolfer" : "Golfer";
    id->localPlayerAuthority = true;
    Golfer* golfer =
        computer ? static_cast<Golfer*>(g->AddComponent<AIGolfer>()) : g->AddComponent<Golfer>();
    golfer->golfBallPrefab = w.Statics<GameStatics>().ballTemplate;
    g->AddComponent<InputControl>();
    return g;
}

Engine::Text* BoardLine(World& w, GameObject* hud, const char* name, float y, float height,
                        int size, Color color) {
    Engine::Image* panel =
        CourseView::MakePanel(w, hud, name, "", color, {0, 1}, {1, 1}, {0, -y}, {-60, height});
    return CourseView::MakeLabel(w, &panel->gameObject(), std::string(name) + "Text", "", size);
}

// The course with the match's screens, the board, the swing controller, the
// shot camera and the match flow manager.
void BuildScene(World& w, const CourseData& course) {
    CourseLoader::Build(w, course);
    auto usable = std::find_if(course.tees.begin(), course.tees.end(),
                               [](const CourseData::Tee& t) { return t.usable; });
    auto* tees = w.FindObjectOfType<GolfTeeManager>();
    GameObject* respawn =
        tees && usable != course.tees.end() ? tees->GetRespawnTr(usable->name) : nullptr;
    GameObject* cameraPoint =
        respawn && respawn->parent() ? respawn->parent()->Find("CameraPoint") : nullptr;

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
    popup(UI::NoticePopup::Build(w, ui), "noticePopup");
    popup(UI::ErrorPopup::Build(w, ui), "errorPopup");
    popup(w.CreateGameObject("Distance", ui)->AddComponent<UI::UIPopup>(), "distance");

    // The board on the 1080x1920 reference.
    GameObject* board = CourseView::MakeCanvas(w, "Board", 0);
    auto* view = board->AddComponent<VsComputerBoard>();
    view->turn = BoardLine(w, board, "Turn", 80, 130, 56, Color{0, 0, 0, 0.45f});
    view->human = BoardLine(w, board, "Human", 205, 100, 44, Color{0.1f, 0.3f, 0.12f, 0.85f});
    view->computer = BoardLine(w, board, "Computer", 310, 100, 44, Color{0.3f, 0.12f, 0.1f, 0.85f});
    view->result = BoardLine(w, board, "Result", 440, 140, 44, Color{0, 0, 0, 0.45f});
    w.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    im->RegisterUI(CourseView::MakeSwingScreen(w));
    CourseView::MakeSounds(w);
    w.CreateGameObject("GolfLook")->AddComponent<GolfLook>();

    Engine::Vector3 at = respawn ? respawn->transform().position() : Engine::Vector3{};
    Engine::Vector3 from = cameraPoint ? cameraPoint->transform().position() : at;
    CourseView::MakeMainCamera(w, at, from);

    GameObject* g = w.CreateGameObject("GameManager");
    g->AddComponent<Engine::Net::NetworkIdentity>()->sceneId = 1;
    auto* gm = g->AddComponent<GameManager>();
    Engine::Ref<UIWind> windRef(wind);
    gm->eventSetupMap.Add([windRef] {
        if (windRef) windRef->SetupAttribute();
    });
}

}  // namespace

std::unique_ptr<VsComputerGame> VsComputerGame::Start(World& world,
                                                      const std::filesystem::path& content,
                                                      const Options& options, std::string& error) {
    if (!CourseView::IsCourseName(options.course)) {
        error = "'" + options.course + "' is not a course name";
        return nullptr;
    }
    std::optional<CourseData> course =
        CourseLoader::Load(content / "courses" / (options.course + ".course.json"), error);
    if (!course) return nullptr;
    if (std::none_of(course->tees.begin(), course->tees.end(),
                     [](const CourseData::Tee& t) { return t.usable; })) {
        error = "course '" + options.course + "' has no usable tee set";
        return nullptr;
    }

    World::Scope scope(world);
    MatchCatalog::Install(world, std::make_unique<Catalog>());
    MatchInventory::Install(world, std::make_unique<Inventory>());
    GameStatics& statics = world.Statics<GameStatics>();
    statics.shots.clear();
    GameObject* ballTemplate = GolfBallTemplate::Build(world);
    ballTemplate->AddComponent<BallTrail>();
    ballTemplate->SetActive(false);
    world.DontDestroyOnLoad(ballTemplate);
    statics.ballTemplate = ballTemplate;

    GameSetting* settings = GameSetting::Instance();
    MapDetaile map;
    map.mapName = options.course;
    map.turnTime = options.turnSeconds;
    map.minWindPower = 1;
    map.maxWindPower = 3;
    settings->mapInfoList = {map};
    settings->singleMapInfoList = {map};
    GameObject* modeTemplate = world.CreateGameObject("ModeTemplate");
    world.DontDestroyOnLoad(modeTemplate);
    auto* mode = modeTemplate->AddComponent<RecordingMode>();
    if (options.shots > 0) mode->maxTurnCount = options.shots;
    settings->modeList = {{EModeType::Multiplay, mode, ""}};

    auto shared = std::make_shared<const CourseData>(std::move(*course));
    world.sceneManager().Register(kScene,
                                  [shared](World& w, Engine::Scene&) { BuildScene(w, *shared); });
    world.sceneManager().Register(NetworkManager::MainSceneName, [](World&, Engine::Scene&) {});

    auto* net = world.CreateGameObject("NetworkManager")->AddComponent<NetworkManager>();
    net->SetPlayerPrefab("Player", MakePlayer);
    net->SetGolferPrefab("Golfer", [](World& w) { return MakeGolfer(w, false); });
    if (!net->StartLocalGame(EGameType::AIPlay, EModeType::Multiplay, options.course, kScene)) {
        error = "the game against the computer did not start";
        return nullptr;
    }
    // The computer joins as the second participant once this device's own is listed.
    for (int i = 0; i < 50 && net->ConnectPlayerCount() < 1; ++i)
        world.Step(world.time.fixedDeltaTime);
    if (net->ConnectPlayerCount() != 1) {
        error = "this device did not join its own game";
        return nullptr;
    }
    GameObject* aiObj = world.CreateGameObject("AIPlayer");
    auto* id = aiObj->AddComponent<Engine::Net::NetworkIdentity>();
    id->localPlayerAuthority = true;
    auto* ai = aiObj->AddComponent<AIPlayer>();
    ai->golferPrefab = [](World& w) { return MakeGolfer(w, true); };
    ai->level = options.level;
    ai->DriverID = "driver_ai";
    ai->UsedDriverLevel = 2;
    ai->ballIds = {"ball_wind", "ball_long"};
    if (!net->Spawn(aiObj) || net->ConnectPlayerCount() != 2) {
        error = "the computer did not join the game";
        return nullptr;
    }
    return std::unique_ptr<VsComputerGame>(new VsComputerGame(world));
}

GameManager* VsComputerGame::Manager() const {
    return world_.FindObjectOfType<GameManager>(true);
}

AIGolfer* VsComputerGame::Computer() const {
    GameManager* gm = Manager();
    return gm ? dynamic_cast<AIGolfer*>(gm->GetOtherGolfer()) : nullptr;
}

bool VsComputerGame::Ended() const {
    GameManager* gm = Manager();
    return gm && gm->GameState() == EGameState::End;
}

const std::vector<VsComputerGame::Shot>& VsComputerGame::ShotsOf(World& world) {
    return world.Statics<GameStatics>().shots;
}

VsComputerBoard* VsComputerGame::Board() const {
    return world_.FindObjectOfType<VsComputerBoard>(true);
}
