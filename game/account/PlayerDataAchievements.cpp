// PlayerData: achievements, the hot-time reward and the rewards granted once.
#include <algorithm>
#include <limits>

#include "engine/scene/World.h"
#include "game/account/AccountShop.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardGrantData.h"
#include "game/account/SocialScreens.h"
#include "game/texts/LanguageManager.h"

namespace {

// Sends the reward and achievement calls to the back-end and applies what comes back to the
// player. Most calls go through SendRewardFunction, which packs a cloud request and routes the
// reply to a completion handler, while GetAchievementCount reads user data directly. The handlers
// deal with a reply error first, then read the reply text with ReplyReader and change the wallet,
// the archive, the mail alarm or a flag. The server's reply decides what is credited, not the
// values that were sent.
Engine::JsonValue CatalogArguments(const std::string& catalogVersion) {
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    args.Set("CatalogVersion", catalogVersion);
    return args;
}

}  // namespace

// The function name doubles as the request kind. Handlers take the player as their first argument,
// so both lambdas and PlayerData member functions fit the same parameter. Pass no arguments for a
// function that takes none.
void PlayerData::SendRewardFunction(const std::string& function,
                                    std::optional<Engine::JsonValue> arguments, ErrorStyle style,
                                    std::function<void(PlayerData&, const CloudResult&)> handler,
                                    std::optional<bool> generateEvent) {
    CloudRequest r;
    r.kind = function;
    r.functionName = function;
    r.arguments = std::move(arguments);
    r.generateEvent = generateEvent;
    r.style = style;
    // The reply may arrive after this player is gone, so the lambda holds a Ref and tests it
    // instead of capturing a bare pointer. In that case the reply is dropped and the handler does
    // not run.
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self, handler = std::move(handler)](const CloudResult& reply) {
        if (PlayerData* p = self.Get()) handler(*p, reply);
    };
    SendCloudFunction(std::move(r));
}

// Keeps the request in the tempReportAchievement fields while it is under way. The callback gets
// true only when the server's result is exactly "success", and false for any other result text.
// After an error, or a reply without "result", the callback is not called and the fields keep
// their values.
void PlayerData::ReportAchievement(const std::string& id, double progress,
                                   std::function<void(bool)> resultCallback) {
    tempReportAchievement_id = id;
    tempReportAchievement_progress = progress;
    tempReportAchievement_resultCallback = resultCallback;
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    args.Set("AchievementId", id);
    args.Set("PercentCompleted", progress);
    // Each reply reaches the callback of its own request.
    auto onReply = [resultCallback](PlayerData& player, const CloudResult& reply) {
        PlayerData* p = &player;
        if (reply.error) {
            p->world().log.Error("Report Achievement Failed : " + reply.error->stackTrace);
            return;
        }
        ReplyReader reader = ReplyReader::FromText(reply.functionResult);
        if (!reader.Has("result")) return;
        const std::string result = reader.Text("result");
        p->tempReportAchievement_id.clear();
        p->tempReportAchievement_progress = 0;
        p->world().log.Info("Achievement Reward Result : " + result);
        if (resultCallback) resultCallback(result == "success");
        p->tempReportAchievement_resultCallback = nullptr;
    };
    SendRewardFunction("ReportAchievement", args, ErrorStyle::ReportAndRetry, onReply);
}

// Stores the claim and its callback, then sends all three values as text.
// GetAchievementRewardComplete finishes the job and reads the granted id and amount from the
// reply.
void PlayerData::GetAchievementReward(
    const std::string& achievementName, const std::string& rewardId,
    const std::string& rewardAmount,
    std::function<void(std::string, std::string, std::string)> resultCallback) {
    tempAchievementName = achievementName;
    tempRewardId = rewardId;
    tempRewardAmount = rewardAmount;
    onAchievRewardResult = std::move(resultCallback);
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    args.Set("AchievementName", achievementName);
    args.Set("RewardId", rewardId);
    args.Set("RewardAmount", rewardAmount);
    SendRewardFunction("GetAchievementReward_0226", args, ErrorStyle::ReportAndRetry,
                       &PlayerData::GetAchievementRewardComplete);
}

// Credits the reward named in the reply, then informs the caller. A reply with RewardId "GC" and
// RewardAmount "500" adds 500 coins and calls back with the result, "GC" and "500".
void PlayerData::GetAchievementRewardComplete(const CloudResult& reply) {
    tempAchievementName.clear();
    tempRewardId.clear();
    tempRewardAmount.clear();
    if (reply.error) {
        world().log.Error("Get Achievement Error : " + reply.error->stackTrace);
        // The caller is told about an error too, with "failed" and empty reward texts.
        if (onAchievRewardResult) onAchievRewardResult("failed", "", "");
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    const std::string result = reader.Text("result");
    const std::string rewardId = reader.Text("RewardId");
    std::string amount;
    // Without both an id and an amount nothing is credited, and the callback receives an empty
    // amount next to the result.
    if (!rewardId.empty() && reader.Has("RewardAmount")) {
        amount = reader.Text("RewardAmount");
        // Unreadable text counts as 0. The 64-bit value is clamped before it is narrowed, so "-5"
        // credits 0 and "3000000000" credits 2147483647 instead of wrapping.
        const int64_t n = ReplyReader::IntegerOf(amount).value_or(0);
        if (rewardId == "GC") {
            AddCoin(static_cast<int>(std::clamp<int64_t>(n, 0, std::numeric_limits<int>::max())));
            // Comes after AddCoin, so the map locks are refreshed with the new balance in place.
            SocialScreens::Of(world()).UpdateMapLockUI();
        } else if (rewardId == "GJ") {
            AddJewelry(
                static_cast<int>(std::clamp<int64_t>(n, 0, std::numeric_limits<int>::max())));
        } else {
            // Any other reward id is treated as an item. The reply then carries a getInventory
            // record to apply; if it is missing or unreadable, only the bag is refreshed.
            if (auto inventory = reader.Record("getInventory"))
                if (auto read = ReadInventoryResult(*inventory)) ApplyInventoryReply(*read);
            AccountShop::Of(world()).UpdateBag();
        }
    }
    // The callback stays set: a second claim sent before this reply shares it.
    if (onAchievRewardResult) onAchievRewardResult(result, rewardId, amount);
}

// Without a back-end the callback never runs. A failed read goes to OnPlayFabError and does not
// reach the callback either.
void PlayerData::GetAchievementCount(std::function<void(int)> resultCallback) {
    if (!backend) return;
    Engine::Ref<PlayerData> self(this);
    backend->GetUserData(
        PlayfabID(), {"AchievementCount"},
        [resultCallback](const Services::UserDataResult& reply) {
            auto it = reply.data.find("AchievementCount");
            // An account without the key reports 0, as does a negative or unreadable value.
            int count = 0;
            if (it != reply.data.end()) {
                const int64_t n = ReplyReader::IntegerOf(it->second.value).value_or(0);
                count =
                    static_cast<int>(std::clamp<int64_t>(n, 0, std::numeric_limits<int>::max()));
            }
            if (resultCallback) resultCallback(count);
        },
        [self](const Services::BackendError& e) {
            if (PlayerData* p = self.Get()) p->OnPlayFabError(e);
        });
}

void PlayerData::GetHotTimeReward() {
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    // The CountryCode argument is filled from the current language setting.
    args.Set("CountryCode", SystemLanguageName(LanguageManager::Instance()->Language()));
    SendRewardFunction("GetHotTimeReward", args, ErrorStyle::ReportAndRetry,
                       &PlayerData::GetHotTimeRewardComplete);
}

// Nothing is credited here: "ok" only switches on the mail alarm, and other results are just
// logged.
void PlayerData::GetHotTimeRewardComplete(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("Get Hot Time Reward Error : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    if (reader.Has("result")) world().log.Info("Hot Time Reward result : " + reader.Text("result"));
    if (reader.Has("hotTime")) world().log.Info("Hot Time : " + reader.Text("hotTime"));
    // The hot-time gift arrives as a mail.
    if (reader.Text("result") == "ok") SocialScreens::Of(world()).SetMailAlarm(true);
}

void PlayerData::GetFacebookReward() {
    SendRewardFunction("SetFacebookReward", std::nullopt, ErrorStyle::ReportOnly,
                       &PlayerData::OnFacebookRewardComplete);
}

// Applies the currency change reported by the server. A VirtualCurrency of "GC" with a
// BalanceChange of 100 adds 100 coins.
void PlayerData::OnFacebookRewardComplete(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("Facebook login reward error : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    auto member = reader.Record("CurrencyResult");
    // Without a readable CurrencyResult the method stops here, so IsFBReward is left as it was.
    if (!member) return;
    auto change = CurrencyChangeResult::Read(*member);
    if (!change) return;
    if (change->VirtualCurrency == "GC") AddCoin(change->BalanceChange);
    if (change->VirtualCurrency == "GJ") AddJewelry(change->BalanceChange);
    // Set for any readable change, even one in a currency other than the two above.
    IsFBReward = true;
}

void PlayerData::SetTutorialComplete() {
    if (isTutorialComplete) return;
    // Set before the request goes out, so a second call returns at once while the first is
    // pending. An error is only logged and does not take the flag back.
    isTutorialComplete = true;
    SendRewardFunction(
        "SetTutorialComplete", CatalogArguments(PlayfabCatalogVersion), ErrorStyle::ReportOnly,
        [](PlayerData& p, const CloudResult& reply) {
            if (reply.error)
                p.world().log.Error("Set tutorial complete error : " + reply.error->stackTrace);
        });
}

void PlayerData::SetItemReward() {
    SendRewardFunction("SetItemReward", CatalogArguments(PlayfabCatalogVersion),
                       ErrorStyle::ReportOnly, &PlayerData::OnItemRewardComplete);
}

// Adds the granted items to what the archive already holds, unlike a full inventory reply, which
// replaces it.
void PlayerData::OnItemRewardComplete(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("Set item reward error : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    auto granted = reader.Record("grantItemResult");
    if (!granted) return;
    InventoryArchive* archive = InventoryArchive::Instance();
    for (const auto& record : granted->Elements()) {
        // Elements that are not objects are skipped, and the remaining grants are still applied.
        if (!record.IsObject()) continue;
        const Services::ItemInstance item = RewardGrantData::ReadInstance(record);
        archive->AddItem(item);
        archive->AddBadge(item);
    }
    // One refresh after the loop covers all the granted items.
    AccountShop::Of(world()).UpdateBag();
}

// Only asks the server for the reset; the reply handler changes no local state.
void PlayerData::ResetUserData() {
    SendRewardFunction(
        "ResetUserData", std::nullopt, ErrorStyle::ReportOnly,
        [](PlayerData& p, const CloudResult& reply) {
            if (reply.error)
                p.world().log.Error("Reset user data error : " + reply.error->stackTrace);
        });
}
