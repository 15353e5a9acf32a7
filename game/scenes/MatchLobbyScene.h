#pragma once

namespace Engine {
class World;
}

namespace Vantor {

class PairingScreen;

// The main scene of a device that goes straight into a 1-vs-1 search: the screen
// registry with the match-making screen "match", on the 1080x1920 reference.
class MatchLobbyScene {
public:
    // Registers it as the main scene (in place of an empty one).
    static void Register(Engine::World& world);
    // Builds it in `world`: what the scene manager runs when it loads it.
    static PairingScreen* Build(Engine::World& world);
};

}  // namespace Vantor
