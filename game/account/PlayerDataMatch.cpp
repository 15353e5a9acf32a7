// The match side of the account mirror: entry fee, reward, fee return, the opponent report,
// presence, the match sync data, the distance leaderboard and the small lookups of map
// rows, rank badges and picture frames. The server decides every amount; the replies'
// coin amounts are added to the balance, the other figures replace the local ones.
#include <algorithm>
#include <limits>

#include "game/account/AccountScreens.h"
#include "game/account/PlayerData.h"
#include "game/account/RewardGrantData.h"
#include "game/core/ContentRoot.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/MapDatas.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchScreens.h"
#include "game/texts/LanguageManager.h"

namespace {

// Reply numbers are 32-bit on the device.
std::optional<int> Int32(const ReplyReader& reader, std::string_view key) {
    // A missing key and an unreadable number both give no value, so callers leave the local figure
    // as it was. A number outside the 32-bit range is clamped to its nearest end: 3000000000
    // arrives as 2147483647.
    if (!reader.Has(key)) return std::nullopt;
    auto v = reader.Integer(key);
    if (!v) return std::nullopt;
    return static_cast<int>(
        std::clamp<int64_t>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The fee payment and the fee return both build their arguments here, so the two requests name a
// game in the same way.
Engine::JsonValue GameArguments(const std::string& mapName, bool isAllIn) {
    Engine::JsonValue a = Engine::JsonValue::MakeObject();
    a.Set("MapName", mapName);
    a.Set("IsAllIn", isAllIn);
    return a;
}

// The open rows (the quick match, the practice range) and "All In" are no 1-vs-1 map the
// server keeps fees for.
bool IsFeeMap(const MapUIData& row) {
    // The name has to be filled because DrawMap hands it out, and an empty text from there means
    // that no map was found.
    return !row.name.empty() && row.entryfeeCheck != EEntryfeeCheck::None &&
           row.enterTeeName != "All In" && row.enterTeeName != "Quick Match";
}

// The threshold is inclusive: a score of 200 reports the achievement, 199 does not.
constexpr int kScoreAchievement = 200;
// A streak of 5 reports, and so does a reward reply with a longer one, since the check is "at
// least".
constexpr int kStreakAchievement = 5;

}  // namespace

// The content's map table: its 1-vs-1 rows carry the fees of the server's map table
// "MatchMapTable". Without the table no card is shown and no map is drawn.
void PlayerData::LoadMapUIDatas() {
    // Both lists are replaced as a whole, and a failed load empties them. Row pointers handed out
    // earlier by EnterableMaps do not survive this call.
    std::optional<MapDatas> rows =
        MapDatas::Load(ContentRoot::Get(world()) / Vantor::GameSetting::MapTablesFile, world().log);
    mapUIDatas = rows ? rows->mapUIDatas : std::vector<MapUIData>{};
    singleMapUIData = rows ? rows->singleMapUIData : std::vector<MapUIData>{};
}

// ---- match economy ----

PlayerData::CloudRequest PlayerData::Request(std::string kind, std::string functionName,
                                             std::optional<bool> generateEvent,
                                             void (PlayerData::*handler)(const CloudResult&)) {
    CloudRequest r;
    r.kind = std::move(kind);
    r.functionName = std::move(functionName);
    // The arguments start as an empty object so that callers can set members on them straight
    // away.
    r.arguments = Engine::JsonValue::MakeObject();
    r.generateEvent = generateEvent;
    // Without a handler onResult stays unset, and the caller puts its own lambda there before
    // sending. With one, the reply goes through a reference that is checked on arrival, so an
    // answer that comes after this object is gone is dropped.
    if (handler) {
        Engine::Ref<PlayerData> self(this);
        r.onResult = [self, handler](const CloudResult& reply) {
            if (PlayerData* p = self.Get()) (p->*handler)(reply);
        };
    }
    return r;
}

void PlayerData::OnPayToEntryFee(const std::string& otherPlayFabId, const std::string& mapName,
                                 bool isAllIn) {
    // The opponent's id is kept for the log only; the server knows the opponent already.
    world().log.Info("OnPayToEntryFee " + otherPlayFabId + " " + mapName);
    // This opens a new game for GetRewardComplete. If the flag stayed set from the game before,
    // the next reward would be taken for a repeated answer and its coins would not be added.
    matchRewardApplied = false;
    CloudRequest r =
        Request("PayToEntryFee", "PayToEntryFee_0422", true, &PlayerData::OnPayToEntryFeeComplete);
    r.arguments = GameArguments(mapName, isAllIn);
    // This has to come after Request has set the handler, because a free game's wrapper takes that
    // handler over and calls it on success.
    ShowRefusalOnlyIfPaid(r, mapName, isAllIn);
    SendCloudFunction(std::move(r));
}

// An all-in game counts as paid without looking at the table. Otherwise mapName is compared with
// enterTeeName, and a fee or a reward above zero is enough: fee 0 with reward 50 is a paid game.
// With an empty table a game that is not all-in counts as free, so its refusal is logged and no
// popup appears.
bool PlayerData::IsPaidGame(const std::string& mapName, bool isAllIn) const {
    if (isAllIn) return true;
    return std::any_of(mapUIDatas.begin(), mapUIDatas.end(), [&](const MapUIData& row) {
        return row.enterTeeName == mapName && IsFeeMap(row) && (row.entryfee > 0 || row.reward > 0);
    });
}

// A game that charges and pays nothing (a challenge course or the practice range played
// against the computer) has no fee or reward the back-end keeps: its refusal is logged,
// not put over the course.
void PlayerData::ShowRefusalOnlyIfPaid(CloudRequest& request, const std::string& mapName,
                                       bool isAllIn) {
    // A paid game keeps its handler untouched, and that handler shows the refusal itself.
    if (IsPaidGame(mapName, isAllIn)) return;
    // The old handler is moved into the new lambda before the lambda is assigned over it. The kind
    // is copied because the request itself is moved away when it is sent.
    request.onResult = [handler = std::move(request.onResult), self = Engine::Ref<PlayerData>(this),
                        kind = request.kind](const CloudResult& reply) {
        if (!reply.error) {
            if (handler) handler(reply);
        } else if (PlayerData* p = self.Get()) {
            p->world().log.Info(kind + " refused in a free game : " + reply.error->message);
        }
    };
}

// The course's error popup in the player's language; its button leads back to the menu.
void PlayerData::ShowMatchErrorPopup(const std::string& key) {
    // The text is looked up in three steps: the account screens, then the language manager if
    // there is one, then the bare key. A popup therefore has something to say even when no
    // translation is loaded.
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::ErrorPopup popup;
    popup.message = screens.PopupText(key);
    LanguageManager* language = LanguageManager::InstanceOrNull();
    if (popup.message.empty() && language) popup.message = language->GetPopupText(key);
    if (popup.message.empty()) popup.message = key;  // no text is no reason to stay silent
    popup.showRefuse = false;
    popup.animate = false;
    // The manager is looked up when the button is pressed, not when the popup is built, so a popup
    // that outlives the game manager does nothing.
    popup.onConfirm = [] {
        if (Vantor::GameManager* gm = Vantor::GameManager::Instance()) gm->ReturnToMainScene();
    };
    // The menu's screens are gone while a game is played: the course shows it.
    if (!screens.ShowErrorPopup(popup) &&
        !Vantor::MatchScreens::Of(world()).ShowError(popup.message, popup.onConfirm))
        world().log.Error("errorPopup is Null");
}

// The reply's coin is a change, not a balance, and is added with its sign. Calling this twice for
// one reply would count the amount twice, which is why GetRewardComplete checks for a repeated
// answer first.
void PlayerData::AddMatchCoin(const ReplyReader& reader) {
    if (auto coin = Int32(reader, "coin")) {
        AddCoin(*coin);
        world().log.Info("Balance Change Coin : " + std::to_string(*coin));
    }
}

// Unlike the coins, the score is the new total, so applying it twice does no harm. The result
// pointer may be null when there is no listener to tell; otherwise the score is also noted there
// under "score".
void PlayerData::ApplyMatchScore(const ReplyReader& reader, RewardResult* result) {
    if (auto score = Int32(reader, "score")) {
        OnUpdatePlayerScore(*score);
        world().log.Info("Changed Score : " + std::to_string(*score));
        if (result) (*result)["score"] = *score;
    }
}

// On a refusal the local coins, score and counts stay as they were, and the popup leads the player
// back to the menu.
void PlayerData::OnPayToEntryFeeComplete(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error(reply.error->stackTrace);
        ShowMatchErrorPopup("MATCH_ENTRYFEE_REFUSED");
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    AddMatchCoin(reader);
    ApplyMatchScore(reader, nullptr);
    if (auto lose = Int32(reader, "lose")) playerInfoData.loseCount = *lose;
    // The server's previous streak is kept in a field of its own, because the current one is set
    // to zero just below.
    if (auto prev = Int32(reader, "prevWinningStreak"))
        playerInfoData.prevWinningStreakCount = *prev;
    // A paid game breaks the streak until its reward says otherwise.
    playerInfoData.winningStreakCount = 0;
}

void PlayerData::GetReward(bool isWin, const std::string& mapName, bool isAllIn,
                           std::function<void(const RewardResult&)> resultCallback) {
    // There is one slot for the callback, so a second GetReward replaces the listener of a first
    // that is still waiting. On an error the callback is not called.
    onRewardResult = std::move(resultCallback);
    CloudRequest r = Request("GetReward", "GetReward_0617", true, &PlayerData::GetRewardComplete);
    r.arguments->Set("Win", isWin);
    r.arguments->Set("MapName", mapName);
    r.arguments->Set("IsAllIn", isAllIn);
    r.arguments->Set("catalogversion", PlayfabCatalogVersion);
    ShowRefusalOnlyIfPaid(r, mapName, isAllIn);
    SendCloudFunction(std::move(r));
}

void PlayerData::GetRewardComplete(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("Get Reward Error : " + reply.error->stackTrace);
        ShowMatchErrorPopup("MATCH_REWARD_REFUSED");
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    RewardResult result;
    // The coin amount is noted before the check for a repeated answer, so the listener is told it
    // in both cases.
    if (auto coin = Int32(reader, "coin")) result["coin"] = *coin;
    // Suppose the reply carries coin 500. The first answer adds 500 to the balance and sets the
    // flag; a second answer for the same game still tells the listener 500 but leaves the balance,
    // boxes, counts and achievements alone.
    if (matchRewardApplied) {
        // The answer to a resend of a game already applied: told, not added again.
        world().log.Info("Reward already applied");
        if (auto score = Int32(reader, "score")) result["score"] = *score;
        if (auto other = Int32(reader, "otherScore")) result["otherScore"] = *other;
        if (onRewardResult) onRewardResult(result);
        return;
    }
    // The flag is set after the error check, so a refused request leaves the game open and a later
    // successful answer is still applied.
    matchRewardApplied = true;
    // First the reward-box part: a won game may have filled a slot.
    OnCompleteRewardBox(reply);
    AddMatchCoin(reader);
    // This fills in "score", which the achievement check below looks for. Moved after that check,
    // the achievement would not be reported.
    ApplyMatchScore(reader, &result);
    MatchAccount& achievements = MatchAccount::Of(world());
    if (auto score = result.find("score");
        score != result.end() && score->second >= kScoreAchievement)
        achievements.ReportAchievement("ReachScore200", 1);
    if (auto other = Int32(reader, "otherScore")) result["otherScore"] = *other;
    if (auto win = Int32(reader, "win")) {
        playerInfoData.winCount = *win;
        std::optional<UserDataEcho> types;
        // OnCompleteRewardBox reads the box types when the result is ok and the action is Add or
        // Unlock. This loop applies them whatever the action is, as long as the reply carries
        // "win".
        if (auto echo = reader.Record("userDataBoxType")) types = UserDataEcho::Read(*echo);
        for (int n = 1; n <= RewardBoxMax && types; ++n) {
            // The server numbers the slots from 1 and the local lists from 0, so
            // "RewardBox-1-Type" sets slot 0.
            const std::string key = "RewardBox-" + std::to_string(n) + "-Type";
            const auto found = types->Value(key);
            world().log.Info("getBoxType.Data : " + std::string(found ? "True" : "False") +
                             " num : " + std::to_string(n) + " strKEy : " + key);
            if (!found) continue;
            world().log.Info("SetRewordBoxType " + *found);
            // Text that is no number leaves the slot with the type it had.
            if (auto type = ReplyReader::IntegerOf(*found))
                SetRewardBoxType(n - 1, static_cast<int>(*type));
        }
    }
    if (auto lose = Int32(reader, "lose")) playerInfoData.loseCount = *lose;
    // The entry fee's reply has set the streak to zero; the server's figure here puts it back. If
    // the key is missing, the zero stays.
    if (auto streak = Int32(reader, "winningStreak")) {
        playerInfoData.winningStreakCount = *streak;
        if (*streak >= kStreakAchievement) achievements.ReportAchievement("WinningStreak5", 1);
    }
    // The listener runs last, so it finds the coins, score, counts and box slots already up to
    // date.
    if (onRewardResult) onRewardResult(result);
}

void PlayerData::OnReturnEntryFee(const std::string& mapName, bool isAllIn) {
    // This request is not wrapped for free games, since its handler logs a refusal and opens no
    // popup anyway.
    CloudRequest r =
        Request("ReturnEntryFee", "ReturnEntryFee", true, &PlayerData::OnUpdateRewardComplete);
    r.arguments = GameArguments(mapName, isAllIn);
    SendCloudFunction(std::move(r));
}

void PlayerData::OnUpdateRewardComplete(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("On Update Reward Error : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    // The returned fee is added to the balance like other match coins, while a score in the reply
    // replaces the local one.
    AddMatchCoin(reader);
    ApplyMatchScore(reader, nullptr);
}

void PlayerData::UpdateOtherPlayerInfo(const std::string& otherPlayFabId, int otherPlayerScore,
                                       const std::string& mapName, bool isAllIn,
                                       std::function<void()> resultCallback) {
    // The callback is kept in a member, so a newer report takes the place of an older listener
    // that has not been answered yet.
    updateOtherPlayerInfoResult = std::move(resultCallback);
    CloudRequest r = Request("UpdateOtherPlayInfo", "UpdateOtherPlayInfo", true,
                             &PlayerData::OnUpdateOtherPlayerInfoComplete);
    r.arguments->Set("OtherPlayFabId", otherPlayFabId);
    r.arguments->Set("OtherPlayerScore", otherPlayerScore);
    r.arguments->Set("MapName", mapName);
    r.arguments->Set("IsAllIn", isAllIn);
    SendCloudFunction(std::move(r));
}

void PlayerData::OnUpdateOtherPlayerInfoComplete(const CloudResult& reply) {
    world().log.Info("Update Other Player Info Complete");
    // A refused report carries no stake: the one agreed before stays.
    if (reply.error)
        world().log.Error("Update Other Player Info Error : " + reply.error->stackTrace);
    else if (auto coin = Int32(ReplyReader::FromText(reply.functionResult), "coin");
             coin && *coin > 0)
        Vantor::GameSetting::Instance()->SetEntryFee(*coin);
    // The callback runs after a refusal too, so the caller can go on; by then a new stake, if the
    // reply had one, is already in the settings, where IsRematch reads it.
    if (updateOtherPlayerInfoResult) updateOtherPlayerInfoResult();
}

void PlayerData::OnUpdatePlayerScore(int score) {
    // The mirror is changed first, then the screen is told.
    playerInfoData.score = score;
    AccountScreens::Of(world()).UpdateScore(score);
}

// ---- presence and sync data ----

void PlayerData::UpdatePlayerState(EPlayerState state, std::function<void()> resultCallback) {
    // Without a login nothing is sent or remembered, and the callback is not called.
    if (loginType == ELoginType::None) return;
    playerState = state;
    if (resultCallback) presenceWaiting.push_back(std::move(resultCallback));
    // One presence request is out at a time. If two more states arrive while the first is on its
    // way, just the later one is sent after the reply, and the callbacks of both wait for that
    // second answer.
    if (presenceSending)
        presenceChanged = true;
    else
        SendPlayerState();
}

void PlayerData::SendPlayerState() {
    presenceSending = true;
    // The mark is cleared before the current state is read, so a change made from here on is
    // noticed and sent after the reply.
    presenceChanged = false;
    CloudRequest r = Request("UpdatePlayerState", "UpdatePlayerState", false);
    r.arguments->Set("State", ToString(playerState));
    Engine::Ref<PlayerData> self(this);
    // The waiting callbacks travel with this request. They are called whether or not the server
    // accepted the state, and even when this object is gone by then.
    r.onResult = [self, callbacks = std::move(presenceWaiting)](const CloudResult&) {
        PlayerData* p = self.Get();
        if (p) {
            p->world().log.Info("Update Player State Complete");
            // This is cleared before the callbacks run, so a callback that changes the state sends
            // it at once. That send also clears presenceChanged, which keeps the check below from
            // sending a second time.
            p->presenceSending = false;
        }
        for (const auto& callback : callbacks) callback();
        if (p && p->presenceChanged) p->SendPlayerState();
    };
    // The list is emptied before the send, so callbacks added while the request is out belong to
    // the next one and are not lost.
    presenceWaiting.clear();
    SendCloudFunction(std::move(r));
}

void PlayerData::GetPlayerState(const std::string& playFabId,
                                std::function<void(const std::string&)> resultCallback) {
    CloudRequest r = Request("GetPlayerState", "GetPlayerState", false);
    r.arguments->Set("PlayFabId", playFabId);
    // The lambda holds nothing of this object, so the answer reaches the caller even if the
    // account mirror is gone.
    r.onResult = [resultCallback](const CloudResult& reply) {
        // A refused read (no such player) knows no state: the empty text.
        const std::string state =
            reply.error ? std::string() : ReplyReader::FromText(reply.functionResult).Text("state");
        if (resultCallback) resultCallback(state);
    };
    SendCloudFunction(std::move(r));
}

void PlayerData::UpdateSyncData(const std::string& strData, std::function<void()> resultCallback) {
    CloudRequest r = Request("UpdateSyncData", "UpdateSyncData", true);
    r.arguments->Set("SyncData", strData);
    Engine::Ref<PlayerData> self(this);
    // The callback stands for success: after an error there is a log entry and no call, so a
    // caller must not wait for it without a way out.
    r.onResult = [self, resultCallback](const CloudResult& reply) {
        if (reply.error) {
            if (PlayerData* p = self.Get())
                p->world().log.Error("On Update Sync Data Error : " + reply.error->stackTrace);
            return;
        }
        if (resultCallback) resultCallback();
    };
    SendCloudFunction(std::move(r));
}

void PlayerData::GetSyncData(const std::string& playfabId,
                             std::function<void(const SyncData&)> resultCallback) {
    CloudRequest r = Request("GetSyncData", "GetSyncData", true);
    r.arguments->Set("PlayFabId", playfabId);
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self, resultCallback](const CloudResult& reply) {
        // If this object is gone, the reply is dropped and the caller's callback is not run.
        PlayerData* p = self.Get();
        if (!p) return;
        if (reply.error) {
            p->world().log.Error("Get Sync Data Complete Error : " + reply.error->stackTrace);
            return;
        }
        ReplyReader reader = ReplyReader::FromText(reply.functionResult);
        // A reply without "data" ends here with no call to the listener, which is different from
        // an empty dictionary: that one is delivered.
        if (!reader.Has("data")) return;
        // The JSON of a dictionary kept as two parallel lists.
        SyncData data;
        if (auto record = reader.Record("data"); record && record->IsObject()) {
            const auto& keys = record->Get("keys");
            const auto& values = record->Get("values");
            // Entries are paired by position up to the shorter list: keys "a", "b" with the single
            // value "1" give just a = 1. If either list is missing or no array, the data stays
            // empty and is still delivered.
            if (keys.IsArray() && values.IsArray())
                for (size_t i = 0; i < keys.Size() && i < values.Size(); ++i)
                    data.emplace(ReplyReader::TextOf(keys[i]), ReplyReader::TextOf(values[i]));
        } else {
            p->world().log.Warning("GetSyncData : unreadable sync data");
            return;
        }
        // A caller without a callback leaves the data to the game manager, if one exists.
        if (resultCallback)
            resultCallback(data);
        else if (Vantor::GameManager* gm = Vantor::GameManager::Instance())
            gm->SetSyncData(data);
    };
    SendCloudFunction(std::move(r));
}

// ---- distance leaderboard ----

void PlayerData::UpdateDistanceLeaderboard(ERuleType ruleType, float bestDist, float totalDist) {
    // Games on the test server send nothing to the leaderboard, and the local distances stay as
    // they are.
    if (IsTestServer()) return;
    CloudRequest r = Request("UpdateDistanceLeaderboard", "UpdateDistanceLeaderboard", true);
    r.arguments->Set("Condition", ToString(ruleType));
    r.arguments->Set("BestDist", static_cast<double>(bestDist));
    r.arguments->Set("TotalDist", static_cast<double>(totalDist));
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self](const CloudResult& reply) {
        PlayerData* p = self.Get();
        if (!p) return;
        if (reply.error) {
            p->world().log.Error("Update Distance Recorder Error : " + reply.error->stackTrace);
            return;
        }
        ReplyReader reader = ReplyReader::FromText(reply.functionResult);
        // The server's figures replace the local ones as whole numbers, and one that is missing
        // keeps its old value. The reply's total goes into bestAddonDist.
        if (auto best = Int32(reader, "bestDistance")) p->playerInfoData.bestLongHitDist = *best;
        if (auto total = Int32(reader, "totalDistance")) p->playerInfoData.bestAddonDist = *total;
    };
    SendCloudFunction(std::move(r));
}

// ---- map rows ----

int PlayerData::GetEntryFee(const std::string& teeName) const {
    // The first row with this tee name decides. Rows are not filtered by IsFeeMap here, and an
    // unknown name gives 0, which looks the same as a free map.
    for (const auto& row : mapUIDatas)
        if (row.enterTeeName == teeName) return row.entryfee;
    return 0;
}

std::string PlayerData::GetEnterSceneName(const std::string& teeName) const {
    for (const auto& row : mapUIDatas)
        if (row.enterTeeName == teeName) return row.enterSceneName;
    return {};
}

namespace {

// Both limits are inclusive. With 300 points required and a fee of 100, score 300 and 100 coins
// may enter, while 99 coins may not.
bool MayEnter(const MapUIData& row, int score, int coin) {
    return score >= row.entryrestrictionspoint && coin >= row.entryfee;
}

}  // namespace

// The pointers lead into mapUIDatas, so they hold until the table is loaded again; a caller must
// not keep them beyond that.
std::vector<const MapUIData*> PlayerData::EnterableMaps(int score, int coin) const {
    std::vector<const MapUIData*> rows;
    for (const auto& row : mapUIDatas)
        if (IsFeeMap(row) && MayEnter(row, score, coin)) rows.push_back(&row);
    return rows;
}

std::string PlayerData::DrawMap(const std::function<bool(const MapUIData&)>& candidate) {
    std::vector<const MapUIData*> rows;
    for (const auto& row : mapUIDatas)
        if (IsFeeMap(row) && candidate(row)) rows.push_back(&row);
    // Nobody can enter any map: the callers get no name and say so.
    if (rows.empty()) {
        world().log.Warning("No map to enter");
        return {};
    }
    // The index relies on Range leaving out its upper end: three rows must give 0, 1 or 2. The
    // cast to int matches Range's arguments, and the empty list has been handled above.
    return rows[static_cast<size_t>(world().random.Range(0, static_cast<int>(rows.size())))]->name;
}

std::string PlayerData::GetEnterTeeName(int score, int coin) {
    return DrawMap([&](const MapUIData& row) { return MayEnter(row, score, coin); });
}

// Coins play no part here, so the map drawn may cost more than the player has.
std::string PlayerData::GetEnterTeeNameByScore(int score) {
    return DrawMap([&](const MapUIData& row) { return score >= row.entryrestrictionspoint; });
}

// The amount is a ceiling, not an exact match: 500 admits rows with a fee of 100 as well as 500.
// The score limit is not checked.
std::string PlayerData::GetEnterTeeMapByEntryFee(int entryFee) {
    return DrawMap([&](const MapUIData& row) { return entryFee >= row.entryfee; });
}

// ---- badges and frames ----

std::string PlayerData::GetRankImage(int score) const {
    // Without this check, size() - 1 on an empty list would wrap round to a huge index.
    if (rankInfoArr.empty()) return {};
    // The search runs from the highest badge down and needs the rows in rising order of
    // standardScore. With limits 0, 100 and 300, a score of 250 fails at 300 and stops at 100,
    // which is row 1. The loop ends before index 0, because an unsigned i can't drop below zero;
    // row 0 is the answer for scores under the other limits.
    for (size_t i = rankInfoArr.size() - 1; i >= 1; --i)
        if (rankInfoArr[i].standardScore <= static_cast<float>(score))
            return rankInfoArr[i].rankSprite;
    return rankInfoArr[0].rankSprite;
}

std::string PlayerData::GetPictureFrame(int number) const {
    // An index past the end reads as empty text, so a short or empty list needs no further check.
    const auto at = [&](size_t i) { return i < pictureFrames.size() ? pictureFrames[i] : ""; };
    // Frames 1 to 3 count if they have a picture of their own. Other numbers, and a frame with no
    // picture, fall back to frame 0: number 2 with two frames loaded gives frame 0.
    if (number >= 1 && number <= 3 && !at(static_cast<size_t>(number)).empty())
        return at(static_cast<size_t>(number));
    return at(0);
}
