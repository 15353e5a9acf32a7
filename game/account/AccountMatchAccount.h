#pragma once
#include "game/core/MatchAccount.h"

// The match's view of the account (PlayerData) and its items (InventoryArchive): the
// default ball and the golf tee that a 1-vs-1 game uses up.
class AccountMatchAccount : public MatchAccount {
public:
    // The account's implementations of the match's three interfaces, kept by the World.
    static void Install(Engine::World& world);

    std::string GetDefaultBallId() override;
    bool HoldsGolfTee(const std::string& teeId) override;
    bool IsExpireTimeItem(const std::string& teeId) override;
    void ConsumeItemGolfTee(const std::string& teeId, int count) override;
};
