/*
 * Answers the match's questions about the account by forwarding them to PlayerData,
 * InventoryArchive and AchievManager. The singletons are looked up on each call and not kept, so
 * an answer follows the instance that exists at that moment. Queries fall back to a fixed value
 * when the instance is absent, while requests to PlayerData or the archive are skipped. Results
 * that take time come back through callbacks handed on to PlayerData.
 */
#include "game/account/AccountMatchAccount.h"

#include <memory>

#include "game/account/AccountMatchCatalog.h"
#include "game/account/AccountMatchInventory.h"
#include "game/account/AchievManager.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"

// Registers all three match interfaces together, since the match reads account, catalog and
// inventory through separate objects. Each is handed over as a unique_ptr, so the caller keeps
// nothing.
void AccountMatchAccount::Install(Engine::World& world) {
    MatchAccount::Install(world, std::make_unique<AccountMatchAccount>());
    MatchCatalog::Install(world, std::make_unique<AccountMatchCatalog>());
    MatchInventory::Install(world, std::make_unique<AccountMatchInventory>());
}

std::string AccountMatchAccount::GetDefaultBallId() {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->stringDefaultBall : std::string();
}

// Being listed in the archive under the golf tee category is enough; remaining uses and expiry are
// not looked at here.
bool AccountMatchAccount::HoldsGolfTee(const std::string& teeId) {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return archive && archive->GetItem(ItemDefine::ECategory::golftee, teeId) != nullptr;
}

// With no archive the tee counts as expired, while HoldsGolfTee answers false, so both answers say
// there is no tee to use.
bool AccountMatchAccount::IsExpireTimeItem(const std::string& teeId) {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return !archive || archive->IsExpireTimeItem(teeId);
}

void AccountMatchAccount::ConsumeItemGolfTee(const std::string& teeId, int count) {
    if (InventoryArchive* archive = InventoryArchive::InstanceOrNull())
        archive->ConsumeItemGolfTee(teeId, count);
}

// Without the account mirror nothing is sent and no callback runs, as with no account.

void AccountMatchAccount::OnPayToEntryFee(const std::string& otherPlayfabId,
                                          const std::string& mapName, bool isAllIn) {
    if (PlayerData* p = PlayerData::InstanceOrNull())
        p->OnPayToEntryFee(otherPlayfabId, mapName, isAllIn);
}

void AccountMatchAccount::GetReward(
    bool isWin, const std::string& mapName, bool isAllIn,
    std::function<void(const std::map<std::string, int>&)> callback) {
    if (PlayerData* p = PlayerData::InstanceOrNull())
        p->GetReward(isWin, mapName, isAllIn, std::move(callback));
}

void AccountMatchAccount::UpdateOtherPlayerInfo(const std::string& otherPlayfabId, int otherScore,
                                                const std::string& mapName, bool isAllIn,
                                                std::function<void()> callback) {
    if (PlayerData* p = PlayerData::InstanceOrNull())
        p->UpdateOtherPlayerInfo(otherPlayfabId, otherScore, mapName, isAllIn, std::move(callback));
}

void AccountMatchAccount::GetPlayerState(const std::string& playfabId,
                                         std::function<void(const std::string&)> callback) {
    // The match acts on a known presence only.
    if (PlayerData* p = PlayerData::InstanceOrNull())
        p->GetPlayerState(playfabId, [callback](const std::string& state) {
            // An empty state is dropped without a call, so the caller must not count on always
            // getting an answer. The callback is captured by copy, which keeps it alive until the
            // reply comes, and it may itself be empty.
            if (!state.empty() && callback) callback(state);
        });
}

// The match names states by text while PlayerData takes its own state type, so the name is
// converted here and PlayerState converts back. No completion callback is passed.
void AccountMatchAccount::UpdatePlayerState(const std::string& state) {
    if (PlayerData* p = PlayerData::InstanceOrNull())
        p->UpdatePlayerState(PlayerStateOfName(state), {});
}

// An empty string means there is no PlayerData.
std::string AccountMatchAccount::PlayerState() const {
    const PlayerData* p = PlayerData::InstanceOrNull();
    return p ? ToString(p->playerState) : std::string();
}

void AccountMatchAccount::UpdateSyncData(const std::string& json, std::function<void()> callback) {
    if (PlayerData* p = PlayerData::InstanceOrNull()) p->UpdateSyncData(json, std::move(callback));
}

void AccountMatchAccount::GetSyncData(const std::string& playfabId,
                                      std::function<void(const SyncData&)> callback) {
    if (PlayerData* p = PlayerData::InstanceOrNull())
        p->GetSyncData(playfabId, std::move(callback));
}

void AccountMatchAccount::UpdateDistanceLeaderboard(ERuleType rule, float bestDist,
                                                    float totalDist) {
    if (PlayerData* p = PlayerData::InstanceOrNull())
        p->UpdateDistanceLeaderboard(rule, bestDist, totalDist);
}

void AccountMatchAccount::ReportAchievement(const std::string& role, double progress) {
    AchievManager::Instance()->ReportAchievement(role, progress, nullptr);
}

// Asks only a manager that already exists; without one the achievement counts as not completed.
bool AccountMatchAccount::IsAchievementCompleted(const std::string& role) const {
    AchievManager* achievements = AchievManager::InstanceOrNull();
    return achievements && achievements->IsCompleted(role);
}
