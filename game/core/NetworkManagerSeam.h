#pragma once
#include <memory>

#include "game/core/EGameType.h"

namespace Engine {
class World;
}

// What the match core asks of the connection manager (Vantor.NetworkManager);
// the modes layer sets its own implementation on each World. Until then the
// game type is None: a test game.
class NetworkManagerSeam {
public:
    virtual ~NetworkManagerSeam() = default;
    virtual EGameType GameType() const;
    virtual bool IsAllIn() const;

    bool IsAIPlay() const { return GameType() == EGameType::AIPlay; }
    // Test play also covers a game of type None and the tutorial.
    bool IsTestPlay() const {
        EGameType t = GameType();
        return t == EGameType::Testplay || t == EGameType::None || t == EGameType::Tutorial;
    }

    static NetworkManagerSeam& Get(Engine::World& world);
    static void Set(Engine::World& world, std::unique_ptr<NetworkManagerSeam> seam);
};
