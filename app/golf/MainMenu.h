#pragma once
#include <filesystem>
#include <string>

#include "services/relay/RelaySettings.h"

namespace Engine {
class World;
}
namespace Vantor::UI {
class UIHome;
}

// The app's main scene: the game's main menu, whose map cards search a 1-vs-1
// game through the relay match-making service (the computer stands in when
// nobody is found) and lead into the map's course with the window's look, and
// back to the menu when it ends.
class MainMenu {
public:
    // Registers the intro and main scenes in `world` (in its scope) and loads
    // the main scene, or the intro when the account signs in (PlayerData's
    // back-end client set): the logo, the sign-in and the load come first.
    // The relay is one embedded in this process unless `relay` names a server's.
    static void Open(Engine::World& world, const std::filesystem::path& content,
                     bool signIn = false, const Services::RelaySettings& relay = {});
    // Steps `world` until the menu is up and chooses its tab `name` ("bag", "home", "shop",
    // "leaderboard") as its bottom bar's button would; false when there is no such tab or
    // the menu did not come up.
    static bool ShowTab(Engine::World& world, const std::string& name);
    static bool IsTab(const std::string& name);
    // Steps `world` until the menu's home tab is up, then the frames its screens take to
    // set themselves up; null when the menu did not come up.
    static Vantor::UI::UIHome* WaitForHome(Engine::World& world);
};
