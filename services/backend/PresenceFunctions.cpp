#include "services/backend/PresenceFunctions.h"

#include <algorithm>
#include <array>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudArgs.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"

namespace Services {

using nlohmann::json;
using namespace CloudArgs;

namespace {

constexpr std::array<const char*, 8> kStates = {"None",     "Idle",       "WaitMatch", "Matched",
                                                "PlayGame", "GameResult", "Pause",     "Quit"};
// The match sync data is a small dictionary of one game.
constexpr size_t kMaxSyncDataBytes = 16 * 1024;
// An invitation not picked up by then names a friend match that is gone.
constexpr int64_t kInvitationLifetimeMs = 2 * 60 * 1000;
const char* const kInvitation = "FriendMatch-Invitation";

// Another live account, or a refusal.
void RequireAccount(CloudContext& ctx, const std::string& id) {
    auto row = ctx.Store().FindAccount(id);
    if (!row || row->deleted) Refuse("no such player");
}

json UpdatePlayerState(CloudContext& ctx, const json& args) {
    const std::string state = Text(args, "State");
    if (std::find(kStates.begin(), kStates.end(), state) == kStates.end())
        Refuse("unknown player state " + state.substr(0, 32));
    // Public: the leaderboard's profile view reads it from the user data.
    ctx.SetUserValue("PlayerState", state, DataPermission::Public);
    return json{{"result", "ok"}};
}

json GetPlayerState(CloudContext& ctx, const json& args) {
    const std::string id = Text(args, "PlayFabId");
    RequireAccount(ctx, id);
    auto data = ctx.Store().GetData(id, false, {"PlayerState"}, false);
    auto it = data.find("PlayerState");
    return json{{"state", it == data.end() ? "" : it->second.value}};
}

json UpdateSyncData(CloudContext& ctx, const json& args) {
    const std::string data = Text(args, "SyncData");
    if (data.size() > kMaxSyncDataBytes) Refuse("sync data too large");
    ctx.SetReadOnlyValue("SyncData", data);
    return json{{"result", "ok"}};
}

// The opponent a player's device last named: its opponent info or, when newer, the
// game it paid for (each device names the other once their profiles are exchanged).
std::string OpponentOf(CloudContext& ctx, const std::string& id) {
    json stake = RecordOf(ctx, id, "Match-Stake");
    json pending = RecordOf(ctx, id, "Match-Pending");
    const int64_t stakeAt = stake.is_object() ? stake.value("at", int64_t{0}) : -1;
    const int64_t pendingAt = pending.is_object() ? pending.value("opened", int64_t{0}) : -1;
    const json& latest = pendingAt > stakeAt ? pending : stake;
    return latest.is_object() ? latest.value("other", "") : std::string();
}

json GetSyncData(CloudContext& ctx, const json& args) {
    const std::string id = Text(args, "PlayFabId");
    RequireAccount(ctx, id);
    // Only the two players of a game see its sync data: each must have named the other,
    // so naming someone as one's opponent alone shows nothing of theirs.
    if (id != ctx.PlayerId() &&
        (OpponentOf(ctx, id) != ctx.PlayerId() || OpponentOf(ctx, ctx.PlayerId()) != id))
        Refuse("not this player's opponent");
    auto data = ctx.Store().GetData(id, true, {"SyncData"}, false);
    auto it = data.find("SyncData");
    if (it == data.end()) return json{{"result", "ok"}};
    return json{{"result", "ok"}, {"data", it->second.value}};
}

bool IsCountryCode(const std::string& code) {
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

json GetUserDataInfo(CloudContext& ctx, const json& args) {
    // The first region the device tells is kept; later ones do not move the flag.
    std::string country = ctx.ReadOnlyValue("CountryCode").value_or("");
    if (country.empty()) {
        const std::string region = Text(args, "countryName", false);
        if (IsCountryCode(region)) {
            country = region;
            ctx.SetReadOnlyValue("CountryCode", country);
            ctx.SetUserValue("CountryCode", country, DataPermission::Public);
        }
    }
    return json{{"result", "ok"}, {"country", country}};
}

bool IsFriendOf(CloudContext& ctx, const std::string& owner, const std::string& id) {
    for (const auto& f : ctx.Store().Friends(owner))
        if (f.first == id) return true;
    return false;
}

json SetFriendMatchedRequest(CloudContext& ctx, const json& args) {
    const std::string friendId = Text(args, "FriendId");
    Text(args, "MatchData");
    if (friendId == ctx.PlayerId() || !IsFriendOf(ctx, ctx.PlayerId(), friendId))
        Refuse("only a friend can be invited");
    RequireAccount(ctx, friendId);
    // The text names the inviter as the server knows them, whatever the device wrote.
    auto self = ctx.Store().FindAccount(ctx.PlayerId());
    const std::string text = ctx.PlayerId() + "-" + (self ? self->displayName : std::string());
    SetRecordOf(ctx, friendId, kInvitation, json{{"text", text}, {"at", Ms(ctx.Now())}});
    return json{{"result", "ok"}};
}

json GetFriendMatchedInfo(CloudContext& ctx, const json&) {
    json invitation = Record(ctx, kInvitation);
    if (!invitation.is_object()) return json{{"result", "empty"}};
    // Handed out once.
    ctx.Store().DeleteData(ctx.PlayerId(), true, kInvitation);
    if (Ms(ctx.Now()) - invitation.value("at", int64_t{0}) > kInvitationLifetimeMs)
        return json{{"result", "empty"}};
    return json{{"result", invitation.value("text", "empty")}};
}

}  // namespace

void RegisterPresenceFunctions(CloudFunctionRegistry& registry) {
    registry.Register("UpdatePlayerState", UpdatePlayerState);
    registry.Register("GetPlayerState", GetPlayerState);
    registry.Register("UpdateSyncData", UpdateSyncData);
    registry.Register("GetSyncData", GetSyncData);
    registry.Register("GetUserDataInfo_0617", GetUserDataInfo);
    registry.Register("SetFriendMatchedRequest", SetFriendMatchedRequest);
    registry.Register("GetFriendMatchedInfo", GetFriendMatchedInfo);
}

}  // namespace Services
