/*
 * Starts a match against the computer and gives access to the one that is running. The start goes
 * in a fixed order, account, course, then match, and gives up with a null pointer at the first
 * step that fails. The object it returns holds the world by reference and owns the account
 * connection. The manager, the opponent and the board are looked up in the world at each call
 * instead of being kept, so callers must expect null.
 */
#include "app/golf/VsComputerGame.h"

#include "app/golf/BallTrail.h"
#include "app/golf/CourseView.h"
#include "app/golf/GolfLook.h"
#include "app/golf/VsComputerBoard.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AIGolfer.h"
#include "game/core/GameManager.h"
#include "game/account/BackendConnection.h"
#include "game/scenes/AccountSetup.h"
#include "game/scenes/CourseScene.h"
#include "game/scenes/ShotLogMode.h"

using namespace Vantor;
using Engine::Color;
using Engine::GameObject;
using Engine::World;

namespace {

Engine::Text* BoardLine(World& w, GameObject* hud, const char* name, float y, Engine::Vector2 size,
                        int fontSize, Color color, Engine::Vector2 anchor = {0.5f, 1}) {
    Engine::Image* panel =
        CourseView::MakePanel(w, hud, name, "", color, anchor, anchor, {0, y}, size);
    // The label goes under the panel and takes its name from it: "Turn" gives "TurnText".
    return CourseView::MakeLabel(w, &panel->gameObject(), std::string(name) + "Text", "", fontSize);
}

// The board on the 1080x1920 reference, around the HUD: the turn below the
// nearest distance board (which stands at a share of the screen's height, whatever
// its shape), each side's drives in a strip at the bottom, the result in the middle.
void MakeBoard(World& w) {
    GameObject* board = CourseView::MakeCanvas(w, "Board", 0);
    auto* view = board->AddComponent<VsComputerBoard>();
    view->turn = BoardLine(w, board, "Turn", 0, {760, 80}, 38, Color{0, 0, 0, 0.45f},
                           {0.5f, 0.63f});
    // The two strips share anchor and height, so 150 - 84 = 66 against a height of 60 leaves 6
    // units between them.
    view->human = BoardLine(w, board, "Human", 150, {660, 60}, 30, Color{0.1f, 0.3f, 0.12f, 0.7f},
                            {0.5f, 0});
    view->computer = BoardLine(w, board, "Computer", 84, {660, 60}, 30,
                               Color{0.3f, 0.12f, 0.1f, 0.7f}, {0.5f, 0});
    view->result = BoardLine(w, board, "Result", -860, {900, 140}, 44, Color{0, 0, 0, 0.55f});
}

}  // namespace

std::unique_ptr<VsComputerGame> VsComputerGame::Start(World& world,
                                                      const std::filesystem::path& content,
                                                      const Options& options, std::string& error) {
    std::unique_ptr<BackendConnection> account = AccountSetup::Start(world, content, error);
    if (!account) return nullptr;
    CourseScene::Options scene;
    scene.scene = "VsComputer";
    scene.map = options.course;
    scene.course = CourseScene::LoadCourse(content, options.course, error);
    if (!scene.course) return nullptr;
    scene.turnTime = options.turnSeconds;
    scene.shots = options.shots;
    // A dot per shot of each golfer (the mode plays four in all unless told).
    scene.dots = (options.shots > 0 ? options.shots + 1 : 4) / 2;
    // These callbacks capture nothing, so they stay valid whenever the scene runs them, even after
    // this function has returned.
    scene.dressBall = [](GameObject& ball) { ball.AddComponent<BallTrail>(); };
    scene.dress = [](World& w, const CourseScene::Parts&) {
        MakeBoard(w);
        w.CreateGameObject("GolfLook")->AddComponent<GolfLook>();
    };
    scene.clipSeconds = CourseView::ClipSeconds(world);
    CourseScene::Opponent computer;
    computer.level = options.level;
    if (!CourseScene::StartAgainstComputer(world, scene, computer, error)) return nullptr;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<VsComputerGame>(new VsComputerGame(world, std::move(account)));
}

VsComputerGame::VsComputerGame(World& world, std::unique_ptr<BackendConnection> account)
    : world_(world), account_(std::move(account)) {}

// Defined here and not in the header, where BackendConnection is only declared: the unique_ptr
// needs the full type to delete it.
VsComputerGame::~VsComputerGame() = default;

GameManager* VsComputerGame::Manager() const {
    return world_.FindObjectOfType<GameManager>(true);
}

AIGolfer* VsComputerGame::Computer() const {
    GameManager* gm = Manager();
    // Null as well when the other golfer is not a computer one.
    return gm ? dynamic_cast<AIGolfer*>(gm->GetOtherGolfer()) : nullptr;
}

bool VsComputerGame::Ended() const {
    GameManager* gm = Manager();
    // A world without a manager counts as not ended.
    return gm && gm->GameState() == EGameState::End;
}

const std::vector<VsComputerGame::Shot>& VsComputerGame::ShotsOf(World& world) {
    return ShotLogMode::Shots(world);
}

VsComputerBoard* VsComputerGame::Board() const {
    return world_.FindObjectOfType<VsComputerBoard>(true);
}
