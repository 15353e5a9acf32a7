/*
 * Wires the game's scenes to this app and drives the menu from code. Open fills one options object
 * with picture names, dressing callbacks and a relay factory, registers the challenge scenes and
 * then the menu scenes with it, and loads the first scene. ShowTab and WaitForHome are for use
 * after Open: they step the world themselves until a screen is found, so game time advances while
 * the caller waits.
 */
#include "app/golf/MainMenu.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "app/golf/BallTrail.h"
#include "app/golf/CourseView.h"
#include "app/golf/GolfLook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/window/SpriteAtlas.h"
#include "game/core/ContentRoot.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/ChallengeScenes.h"
#include "game/scenes/IntroScene.h"
#include "game/scenes/MainScene.h"
#include "game/shop/UIHome.h"
#include "game/shop/UISideMenuBottom.h"
#include "game/ui/InterfaceManager.h"
#include "services/relay/LocalRelay.h"

namespace {

// The names of the packed pictures: the content's own atlas, else the build's.
std::vector<std::string> SpriteNames(const std::filesystem::path& content) {
    std::filesystem::path index = content / "sprites" / "atlas.txt";
    std::error_code ec;
#ifdef GOLF_SPRITE_ATLAS
    // The error_code overload makes a missing index a plain false instead of an exception. Without
    // GOLF_SPRITE_ATLAS defined, the content's own index is the sole candidate.
    if (!std::filesystem::is_regular_file(index, ec)) index = GOLF_SPRITE_ATLAS;
#endif
    std::string picture, error;
    int width = 0, height = 0;
    std::unordered_map<std::string, Engine::SpriteAtlas::Entry> entries;
    std::vector<std::string> names;
    // An index that can't be read yields an empty list, and the menu still opens.
    if (!Engine::SpriteAtlas::ReadIndex(index, picture, width, height, entries, error))
        return names;
    for (const auto& [name, entry] : entries) names.push_back(name);
    // An unordered_map has no fixed iteration order; sorting gives the same list on each run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

void MainMenu::Open(Engine::World& world, const std::filesystem::path& content, bool signIn,
                    const Services::RelaySettings& relay) {
    ContentRoot::Set(world, content);
    Vantor::MainScene::Options menu;
    menu.signIn = signIn;
    menu.shopImages = SpriteNames(content);
    // A reference into menu, so what is set here reaches both Register calls below.
    Vantor::CourseScene::Options& course = menu.course;
    course.dressBall = [](Engine::GameObject& ball) { ball.AddComponent<BallTrail>(); };
    course.dress = [](Engine::World& w, const Vantor::CourseScene::Parts&) {
        w.CreateGameObject("GolfLook")->AddComponent<GolfLook>();
    };
    course.clipSeconds = CourseView::ClipSeconds(world);
    // Links made by the factory share this one relay, which the lambda's captured pointer keeps
    // alive after Open returns. In other modes it stays null.
    std::shared_ptr<Services::LocalRelay> embedded;
    if (relay.mode == Services::RelaySettings::Mode::Embedded)
        embedded = std::make_shared<Services::LocalRelay>();
    course.relay = [relay, embedded] { return Services::CreateRelayLink(relay, embedded); };
    // The challenge cards play the challenges' own scenes, dressed alike.
    std::string error;
    // A failure here is only logged; the menu is still registered and loaded.
    if (!Vantor::ChallengeScenes::Register(world, content, error, course))
        world.log.Error("No challenge scenes: " + error);
    Vantor::MainScene::Register(world, menu);
    world.sceneManager().LoadScene(signIn ? Vantor::IntroScene::Name
                                          : Vantor::NetworkManager::MainSceneName);
}

namespace {

// Steps `world` (in its scope) until the menu's screen `name` is up, for at most `steps`
// steps, then the frames the screens take to set themselves up; null when it did not
// come up.
template <typename Screen>
Screen* WaitForScreen(Engine::World& world, const char* name, int steps) {
    Screen* screen = nullptr;
    // The look-up follows each step, so success costs at most steps + 5 steps: 65 for ShowTab's
    // 60.
    for (int i = 0; i < steps && !screen; ++i) {
        world.Step(world.time.fixedDeltaTime);
        if (auto* screens = Vantor::InterfaceManager::InstanceOrNull())
            screen = screens->GetUIComponent<Screen>(name);
    }
    if (!screen) return nullptr;
    for (int i = 0; i < 5; ++i) world.Step(world.time.fixedDeltaTime);
    return screen;
}

}  // namespace

bool MainMenu::IsTab(const std::string& name) {
    // Keep in step with the branches in ShowTab: a name added only here would return true there
    // without pressing a button.
    return name == "bag" || name == "home" || name == "shop" || name == "leaderboard";
}

bool MainMenu::ShowTab(Engine::World& world, const std::string& name) {
    if (!IsTab(name)) return false;
    Engine::World::Scope scope(world);
    auto* bar = WaitForScreen<Vantor::UI::UISideMenuBottom>(world, "sideMenuBottom", 60);
    if (!bar) return false;
    if (name == "bag") bar->OnBagButtonClick();
    if (name == "home") bar->OnHomeButtonClick();
    if (name == "shop") bar->OnShopButtonClick();
    if (name == "leaderboard") bar->OnLeaderboardButtonClick();
    return true;
}

Vantor::UI::UIHome* MainMenu::WaitForHome(Engine::World& world) {
    Engine::World::Scope scope(world);
    return WaitForScreen<Vantor::UI::UIHome>(world, "home", 30);
}
