#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ERuleType.h"
#include "game/core/PlayerInfo.h"
#include "services/common/Registered.h"

// What the match asks of the account mirror (PlayerData), the item inventory
// (InventoryArchive) and the achievement manager: presence, the stored match sync data,
// the entry fee and the reward, the distance leaderboard, the golf tee item and
// achievement reports. The account implements it; without an account nothing reaches a
// back-end: nothing is stored or reported, and no presence or sync data ever comes back.
class MatchAccount : public Services::Registered<MatchAccount> {
public:
    static constexpr const char* NotAvailable =
        "[MatchAccount] not available: no account, no presence, nothing stored";
    using SyncData = std::map<std::string, std::string>;
    virtual ~MatchAccount() = default;

    // The account's default ball id; empty when unknown.
    virtual std::string GetDefaultBallId() { return {}; }
    // Pays the entry fee of a match; nobody waits for the reply.
    virtual void OnPayToEntryFee(const std::string& otherPlayfabId, const std::string& mapName,
                                 bool isAllIn) {
        (void)otherPlayfabId, (void)mapName, (void)isAllIn;
    }
    // The opponent's presence as the name of its state ("Quit" when it has left). The
    // callback runs only when a presence is known.
    virtual void GetPlayerState(const std::string& playfabId,
                                std::function<void(const std::string&)> callback) {
        (void)playfabId, (void)callback;
    }
    // Publishes this account's presence by name.
    virtual void UpdatePlayerState(const std::string& state) { (void)state; }
    // The presence this device published last, as its name; empty without an account.
    virtual std::string PlayerState() const { return {}; }
    // Records the opponent of a rematch, then calls back (nothing is stored here).
    virtual void UpdateOtherPlayerInfo(const std::string& otherPlayfabId, int otherScore,
                                       const std::string& mapName, bool isAllIn,
                                       std::function<void()> callback);
    // Claims the reward of a finished game; the callback gets the server's "coin", "score"
    // and "otherScore" (it never runs here).
    virtual void GetReward(bool isWin, const std::string& mapName, bool isAllIn,
                           std::function<void(const std::map<std::string, int>&)> callback) {
        (void)isWin, (void)mapName, (void)isAllIn, (void)callback;
    }
    // The own best and total drive of the game so far under its rule.
    virtual void UpdateDistanceLeaderboard(ERuleType rule, float bestDist, float totalDist) {
        (void)rule, (void)bestDist, (void)totalDist;
    }
    // Stores the match sync data, then calls back (nothing is stored here).
    virtual void UpdateSyncData(const std::string& json, std::function<void()> callback);
    // Reads the opponent's stored match sync data; the callback runs only when some is read.
    virtual void GetSyncData(const std::string& playfabId,
                             std::function<void(const SyncData&)> callback) {
        (void)playfabId, (void)callback;
    }
    // A game was played (the ad-movie box counts it).
    virtual void SetPlayedGame() {}

    // The held golf tee item.
    virtual bool HoldsGolfTee(const std::string& teeId) {
        (void)teeId;
        return false;
    }
    // True when no unexpired time bundle covers the item.
    virtual bool IsExpireTimeItem(const std::string& teeId) {
        (void)teeId;
        return true;
    }
    virtual void ConsumeItemGolfTee(const std::string& teeId, int count) {
        (void)teeId, (void)count;
    }

    // An achievement's progress, by its role in the game.
    virtual void ReportAchievement(const std::string& role, double progress) {
        (void)role, (void)progress;
    }
    // True once the achievement of that role is complete.
    virtual bool IsAchievementCompleted(const std::string& role) const {
        (void)role;
        return false;
    }

    // Fairway landings of the game for the reward-point box.
    virtual void AddRewardPoint(int fairwayCount) { (void)fairwayCount; }
    // Ends the account's no-network watchdog and its busy popup.
    virtual void StopWaitNetworkCallBack() {}
    // Every reward box slot holds a box for that winning streak.
    virtual bool IsRewardBoxFull(int winningStreak) const {
        (void)winningStreak;
        return false;
    }
    // The winning streak before this game.
    virtual int PrevWinningStreakCount() const { return 0; }

    // For the profile and used-item exchange with the other device.
    // The player's own profile (PlayerData.playerInfoData); empty without an account.
    virtual PlayerInfo GetPlayerInfoData() const { return {}; }
    // The coin balance now.
    virtual int GetCoin() const { return 0; }
    // The default profile pictures by index (0: a picture that failed to load, 1: a player
    // without a picture); empty when unknown.
    virtual std::string GetDefaultProfilePicture(int index) const {
        static const char* const pictures[] = {"profile_default_0", "profile_default_1"};
        return index == 0 || index == 1 ? pictures[index] : std::string();
    }
    // The equipped item of a category (avatar 1, ball 2, driver 3, golf tee 5); for a
    // category with nothing equipped the account's default ball (PlayerData.GetSelectItemId).
    virtual std::string GetSelectItemId(int category) const {
        (void)category;
        return {};
    }
    // The account's default driver id; empty when unknown.
    virtual std::string GetDefaultDriverId() const { return {}; }
    // A custom-data text of the player's held item instance ("ul": a driver's upgrade
    // level); nothing when the item is not held or has no such key.
    virtual std::optional<std::string> GetHeldItemCustomData(int category,
                                                             const std::string& itemId,
                                                             const std::string& key) const {
        (void)category, (void)itemId, (void)key;
        return std::nullopt;
    }
    // The item ids of every ball item of the inventory in inventory order (an empty
    // position gives an empty id).
    virtual std::vector<std::string> GetInventoryBallIds() const { return {}; }
};
