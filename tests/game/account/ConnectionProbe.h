#pragma once
#include <string>

namespace Engine {
class World;
}

// The connection manager as the account tests see it. Its own translation unit keeps
// the connection layer's headers apart from the account's.
namespace ConnectionProbe {

struct Figures {
    int aiMatchCount = 0;
    float matchSearchIntervalTime = 0, matchJoinedWaitTime = 0;
    int eloScore = 0;
    std::string matchVersion;
    bool searching = false;  // a search runs or its match-maker client is up
    std::string gameType, mapName;
};

// Adds a connection manager to the World.
void Create(Engine::World& world);
void StartQuickMatch(Engine::World& world);
Figures Read(Engine::World& world);

}  // namespace ConnectionProbe
