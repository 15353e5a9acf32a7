/*
 * Creates a connection manager in a World, starts a quick match on it and copies its current state
 * into a plain struct. Each function enters the World's scope before it touches the manager.
 * Create has to run first, since the other two use the manager's instance directly.
 */
#include "tests/game/account/ConnectionProbe.h"

#include "engine/scene/World.h"
#include "game/net/NetworkManager.h"

namespace ConnectionProbe {

void Create(Engine::World& world) {
    Engine::World::Scope scope(world);
    world.CreateGameObject("NetworkManager")->AddComponent<Vantor::NetworkManager>();
}

void StartQuickMatch(Engine::World& world) {
    Engine::World::Scope scope(world);
    Vantor::NetworkManager::Instance()->StartQuickMatch(
        EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
}

Figures Read(Engine::World& world) {
    Engine::World::Scope scope(world);
    Vantor::NetworkManager* net = Vantor::NetworkManager::Instance();
    Figures f;
    f.aiMatchCount = net->aiMatchCount;
    f.matchSearchIntervalTime = net->matchSearchIntervalTime;
    f.matchJoinedWaitTime = net->matchJoinedWaitTime;
    f.eloScore = net->eloScore;
    f.matchVersion = net->matchTicket.matchVersion;
    f.searching = net->NetworkState() == ENetworkState::Search || net->MatchMaker() != nullptr;
    // The tutorial is asked first, so it wins if both answers are true.
    f.gameType = net->IsTutorial() ? "Tutorial" : net->IsMultiPlay() ? "Multiplay" : "other";
    f.mapName = net->MatchMapName();
    return f;
}

}  // namespace ConnectionProbe
