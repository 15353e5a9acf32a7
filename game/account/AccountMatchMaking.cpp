/*
 * Answers the connection manager's match-making questions from the PlayerData of one World, the
 * one given at installation.
 */
#include "game/account/AccountMatchMaking.h"

#include "game/account/PlayerData.h"

namespace {
// Makes the given World current just for the lookup, so the right PlayerData is found whichever
// World the caller is in. The scope ends on return; the reference stays usable.
PlayerData& Account(Engine::World& world) {
    Engine::World::Scope scope(world);
    return *PlayerData::Instance();
}
}  // namespace

void AccountMatchMaking::Install(Engine::World& world) {
    MatchMakingAccount::Install(world, std::make_unique<AccountMatchMaking>(world));
}

void AccountMatchMaking::GetMaintanenceTitleData(std::function<void()> passed) {
    Account(world_).GetMaintanenceTitleData(std::move(passed));
}

std::string AccountMatchMaking::MatchVersion() const {
    return Account(world_).MatchVersion;
}

int AccountMatchMaking::GetScore() const {
    return Account(world_).playerInfoData.score;
}

int AccountMatchMaking::GetCoin() const {
    return Account(world_).Coin;
}

std::vector<MatchMakingAccount::MapUIData> AccountMatchMaking::MapUIDatas() const {
    std::vector<MapUIData> rows;
    // The leading :: picks the account's row type over the interface's own MapUIData. The fee
    // check is reduced to a bool: any kind but None is true.
    for (const ::MapUIData& row : Account(world_).mapUIDatas)
        rows.push_back({row.name, row.entryrestrictionspoint, row.entryfee, row.enterSceneName,
                        row.enterTeeName, row.entryfeeCheck != EEntryfeeCheck::None});
    return rows;
}
