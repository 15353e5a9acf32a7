#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class World;
}

// Everything the match core asks of the account mirror (PlayerData), the
// item inventory (InventoryArchive) and the achievement manager, in one
// place. The account layer sets its own implementation on each World; this
// one talks to no back-end, answers at once where a caller waits, and writes
// one line per call to `calls` so tests can read what the match asked for.
class MatchAccountSeam {
public:
    using SyncData = std::map<std::string, std::string>;
    virtual ~MatchAccountSeam() = default;

    // PlayerData: the account's default ball id (empty here).
    virtual std::string GetDefaultBallId();
    // PlayerData.OnPayToEntryFee: nobody waits for the reply.
    virtual void OnPayToEntryFee(const std::string& otherPlayfabId, const std::string& mapName,
                                 bool isAllIn);
    // PlayerData.GetPlayerState: the opponent's presence as the name of its
    // state ("Quit" when it has left). This one answers "" at once.
    virtual void GetPlayerState(const std::string& playfabId,
                                std::function<void(const std::string&)> callback);
    // PlayerData.UpdatePlayerState: this account's presence by name.
    virtual void UpdatePlayerState(const std::string& state);
    // PlayerData.UpdateOtherPlayerInfo; calls back at once here.
    virtual void UpdateOtherPlayerInfo(const std::string& otherPlayfabId, int otherScore,
                                       const std::string& mapName, bool isAllIn,
                                       std::function<void()> callback);
    // PlayerData.UpdateSyncData: stores the match sync data; calls back at once here.
    virtual void UpdateSyncData(const std::string& json, std::function<void()> callback);
    // PlayerData.GetSyncData: reads the opponent's stored match sync data;
    // nothing is stored here, so nothing comes back.
    virtual void GetSyncData(const std::string& playfabId,
                             std::function<void(const SyncData&)> callback);
    // PlayerData.isAdMovieBoxPlayGame = true.
    virtual void SetPlayedGame();

    // InventoryArchive: the held golf tee (GetItem with category golftee).
    virtual bool HoldsGolfTee(const std::string& teeId);
    // InventoryArchive.IsExpireTimeItem: true when no unexpired time bundle covers the item.
    virtual bool IsExpireTimeItem(const std::string& teeId);
    virtual void ConsumeItemGolfTee(const std::string& teeId, int count);

    // AchievManager.ReportAchievement by the achievement's role in the game.
    virtual void ReportAchievement(const std::string& role, double progress);

    std::vector<std::string> calls;
    bool Called(const std::string& line) const;

    static MatchAccountSeam& Get(Engine::World& world);
    static void Set(Engine::World& world, std::unique_ptr<MatchAccountSeam> seam);
};
