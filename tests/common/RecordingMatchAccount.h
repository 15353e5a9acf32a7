/*
 * Logs a match's requests to the account as lines of text, which Called looks up, and answers them
 * from fields the test sets. Most callbacks run before the request returns. Reward callbacks are
 * queued for the test to run later, which lets it check the match while a reward is pending. The
 * plain getters leave no line in the log.
 */
#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/core/MatchAccount.h"

// An account for match tests: writes one line per call to `calls`, answers at once where a
// caller waits, and gives `presence` as the opponent's state (none: no answer, as without
// an account).
class RecordingMatchAccount : public MatchAccount {
public:
    std::vector<std::string> calls;
    // Read at the moment of the request, so a test can change the opponent's state between two
    // calls.
    std::optional<std::string> presence = "PlayGame";
    // Compares whole lines, not prefixes, so every argument must be spelled out. It does not tell
    // one call from several; count the entries in `calls` for that.
    bool Called(const std::string& line) const {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

    void OnPayToEntryFee(const std::string& otherPlayfabId, const std::string& mapName,
                         bool isAllIn) override {
        // The last word is written either way, so a normal game on Palm Point against p2 gives
        // "OnPayToEntryFee p2 Palm Point -".
        calls.push_back("OnPayToEntryFee " + otherPlayfabId + " " + mapName + " " +
                        (isAllIn ? "allin" : "-"));
    }
    void GetPlayerState(const std::string& playfabId,
                        std::function<void(const std::string&)> callback) override {
        calls.push_back("GetPlayerState " + playfabId);
        if (presence && callback) callback(*presence);
    }
    void UpdatePlayerState(const std::string& state) override {
        calls.push_back("UpdatePlayerState " + state);
        // Kept besides the log so that PlayerState returns the last state set here. It is this
        // device's own state and does not affect `presence`.
        playerState = state;
    }
    std::string playerState;
    std::string PlayerState() const override { return playerState; }
    // The profile this device sends its opponent.
    PlayerInfo playerInfo;
    PlayerInfo GetPlayerInfoData() const override { return playerInfo; }
    void UpdateOtherPlayerInfo(const std::string& otherPlayfabId, int otherScore,
                               const std::string& mapName, bool isAllIn,
                               std::function<void()> callback) override {
        calls.push_back("UpdateOtherPlayerInfo " + otherPlayfabId + " " +
                        std::to_string(otherScore) + " " + mapName + " " +
                        (isAllIn ? "allin" : "-"));
        // Runs after the line is logged, so requests made inside the callback appear below this
        // one.
        if (callback) callback();
    }
    void UpdateSyncData(const std::string& json, std::function<void()> callback) override {
        calls.push_back("UpdateSyncData " + json);
        if (callback) callback();
    }
    void GetSyncData(const std::string& playfabId, std::function<void(const SyncData&)>) override {
        // The request is only logged; its callback is neither kept nor run.
        calls.push_back("GetSyncData " + playfabId);
    }
    void SetPlayedGame() override { calls.push_back("SetPlayedGame"); }
    void UpdateDistanceLeaderboard(ERuleType rule, float bestDist, float totalDist) override {
        // The rule is logged as its number and the distances are cut toward zero, so 251.9 and
        // 1203.5 appear as 251 and 1203.
        calls.push_back("UpdateDistanceLeaderboard " + std::to_string(static_cast<int>(rule)) +
                        " " + std::to_string(static_cast<int>(bestDist)) + " " +
                        std::to_string(static_cast<int>(totalDist)));
    }
    void ConsumeItemGolfTee(const std::string& teeId, int count) override {
        calls.push_back("ConsumeItemGolfTee " + teeId + " " + std::to_string(count));
    }
    void ReportAchievement(const std::string& role, double progress) override {
        // Progress loses its fraction too: 99.9 is logged as 99.
        calls.push_back("ReportAchievement " + role + " " +
                        std::to_string(static_cast<int>(progress)));
    }

    // The reward requests, answered by the test through their callbacks.
    bool rewardBoxFull = false;
    // One entry per GetReward call, in call order. Entries stay after the test runs them, so a
    // second request is answered at index 1.
    std::vector<std::function<void(const std::map<std::string, int>&)>> rewardReplies;
    void GetReward(bool isWin, const std::string& mapName, bool isAllIn,
                   std::function<void(const std::map<std::string, int>&)> callback) override {
        calls.push_back(std::string("GetReward ") + (isWin ? "win" : "-") + " " + mapName + " " +
                        (isAllIn ? "allin" : "-"));
        rewardReplies.push_back(std::move(callback));
    }
    void AddRewardPoint(int fairwayCount) override {
        calls.push_back("AddRewardPoint " + std::to_string(fairwayCount));
    }
    // The argument is ignored: one flag answers for whatever is asked.
    bool IsRewardBoxFull(int) const override { return rewardBoxFull; }
};
