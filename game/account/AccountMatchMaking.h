#pragma once
#include "game/core/MatchMakingAccount.h"

namespace Engine {
class World;
}

// The connection manager's view of the account mirror: PlayerData's maintenance check,
// match version, rating, coins and 1-vs-1 map rows.
class AccountMatchMaking : public MatchMakingAccount {
public:
    explicit AccountMatchMaking(Engine::World& world) : world_(world) {}
    // Makes it the World's answer to the connection manager.
    static void Install(Engine::World& world);

    void GetMaintanenceTitleData(std::function<void()> passed) override;
    std::string MatchVersion() const override;
    int GetScore() const override;
    int GetCoin() const override;
    std::vector<MapUIData> MapUIDatas() const override;

private:
    Engine::World& world_;
};
