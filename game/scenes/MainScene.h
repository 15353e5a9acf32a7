#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/core/EGameType.h"
#include "game/core/MapUIData.h"
#include "game/scenes/CourseScene.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Vantor {
class InterfaceManager;
namespace UI {
class LogoScreen;
class UIBase;
class UIHome;
class UIMatch;
class UISideMenuBottom;
class UISideMenuTop;
}  // namespace UI

// The main scene ("MainScene") the player lands in: the top bar, the bottom tab
// bar with its tab screens side by side (bag, home, shop, leaderboard), the
// home tab's map cards and match entry, the match-making screen and the
// message boxes; laid out on the 1080x1920 reference. The map card rows come
// from the map table of the content root into the account mirror; their games
// start through the connection manager, which the scene prepares once.
class MainScene {
public:
    // One tab of the bottom bar: its position, screen id, caption key and the
    // screen it builds on `root` (the tab's full-size object with its canvas).
    // A tab's own screen plugs in here.
    struct Tab {
        int position = 0;
        std::string id;
        std::string caption;  // UI text key; the text itself when the key is unknown
        std::function<UI::UIBase*(Engine::World&, Engine::GameObject* root)> build;
    };

    struct Options {
        std::vector<Tab> tabs = DefaultTabs();
        // What every map row's course scene is made from (its look, its sounds,
        // the link to the relay match-making service the 1-vs-1 search runs on).
        CourseScene::Options course;
        // The account signs in and loads under the logo before the tabs come up
        // (the back-end client is PlayerData's); without it the tabs come at once.
        bool signIn = false;
        // The pictures the game has, by sprite name: the shop shows a catalog picture only
        // when it is one of them.
        std::vector<std::string> shopImages;
    };

    struct Parts {
        InterfaceManager* screens = nullptr;
        UI::UISideMenuBottom* bottom = nullptr;
        UI::UISideMenuTop* top = nullptr;
        UI::UIHome* home = nullptr;
        UI::UIMatch* match = nullptr;
        UI::LogoScreen* logo = nullptr;  // with sign-in only
    };

    // The tab positions the game uses: 1 bag, 2 home, 3 shop, 4 leaderboard.
    static std::vector<Tab> DefaultTabs();

    // Registers the scene with the scene manager under its name, and with it
    // the intro scene that leads into it.
    static void Register(Engine::World& world, const Options& options);
    // Builds the scene in `world`: what the scene manager runs when it loads it.
    static Parts Build(Engine::World& world, const Options& options);
};

}  // namespace Vantor
