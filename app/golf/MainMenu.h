#pragma once
#include <filesystem>

namespace Engine {
class World;
}

// The app's main scene: the game's main menu whose map cards start a game
// against the computer on the card's course, with the window's look, and lead
// back to the menu when it ends.
class MainMenu {
public:
    // Registers the intro and main scenes in `world` (in its scope) and loads
    // the main scene, or the intro when the account signs in (PlayerData's
    // back-end client set): the logo, the sign-in and the load come first.
    static void Open(Engine::World& world, const std::filesystem::path& content,
                     bool signIn = false);
};
