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

    // The profile and items the match sends to the other device (AccountMatchProfile.cpp).
    PlayerInfo GetPlayerInfoData() const override;
    int GetCoin() const override;
    std::string GetDefaultProfilePicture(int index) const override;
    std::string GetSelectItemId(int category) const override;
    std::string GetDefaultDriverId() const override;
    std::optional<std::string> GetHeldItemCustomData(int category, const std::string& itemId,
                                                     const std::string& key) const override;
    std::vector<std::string> GetInventoryBallIds() const override;
};
