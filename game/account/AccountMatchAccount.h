#pragma once
#include "game/core/MatchAccount.h"

// The match's view of the account (PlayerData) and its items (InventoryArchive): the
// default ball and the golf tee that a 1-vs-1 game uses up; the entry fee, the reward,
// the opponent report, presence, the match sync data, the distance leaderboard and the
// achievements it reports.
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
    void OnPayToEntryFee(const std::string& otherPlayfabId, const std::string& mapName,
                         bool isAllIn) override;
    void GetReward(bool isWin, const std::string& mapName, bool isAllIn,
                   std::function<void(const std::map<std::string, int>&)> callback) override;
    void UpdateOtherPlayerInfo(const std::string& otherPlayfabId, int otherScore,
                               const std::string& mapName, bool isAllIn,
                               std::function<void()> callback) override;
    void GetPlayerState(const std::string& playfabId,
                        std::function<void(const std::string&)> callback) override;
    void UpdatePlayerState(const std::string& state) override;
    std::string PlayerState() const override;
    void UpdateSyncData(const std::string& json, std::function<void()> callback) override;
    void GetSyncData(const std::string& playfabId,
                     std::function<void(const SyncData&)> callback) override;
    void UpdateDistanceLeaderboard(ERuleType rule, float bestDist, float totalDist) override;
    // The achievement whose games-service id (or, without one, name) is the role.
    void ReportAchievement(const std::string& role, double progress) override;
    bool IsAchievementCompleted(const std::string& role) const override;

    // What the 1-vs-1 mode asks at the end of a game (AccountMatchReward.cpp).
    void AddRewardPoint(int fairwayCount) override;
    void StopWaitNetworkCallBack() override;
    bool IsRewardBoxFull(int winningStreak) const override;
    int PrevWinningStreakCount() const override;
};
