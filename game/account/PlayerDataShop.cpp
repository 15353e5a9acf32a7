// The shop data, the two-page shop list with its rotation and the daily shop video state.
#include "engine/scene/World.h"
#include "game/account/AccountShop.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardGrantData.h"
#include "game/account/ServerTime.h"

namespace {

// The shop slots that the server fills, present from the start with empty values.
const char* const kShopSlots[] = {"Avatar-1",  "Avatar-2",  "Avatar-3",  "Driver-1",
                                  "Driver-2",  "Driver-3",  "Ball-4",    "Ball-5",
                                  "Ball-6",    "GolfTee-1", "GolfTee-2", "GolfTee-3"};

}  // namespace

// Creates the key when it is absent and overwrites it otherwise. CheckAddShopData only overwrites,
// so a key it is meant to update has to be in the map beforehand.
void PlayerData::AddShopData(const std::string& key, const std::string& value) {
    dicShopData[key] = value;
}

// Pairs each of the 12 slots with both suffixes, giving 24 keys such as "Avatar-1-Slot-Result" and
// "Avatar-1-Slot-Buy", all with empty values. With the keys in place, CheckAddShopData accepts the
// values a reply brings for them.
std::map<std::string, std::string> PlayerData::ShopSlotKeys() {
    std::map<std::string, std::string> keys;
    for (const char* suffix : {"-Slot-Result", "-Slot-Buy"})
        for (const char* slot : kShopSlots) keys.try_emplace(slot + std::string(suffix));
    return keys;
}

// Returns false for an empty or unknown key and leaves the map alone, so a reply can change values
// but cannot add keys.
bool PlayerData::CheckAddShopData(const std::string& key, const std::string& value) {
    auto it = dicShopData.find(key);
    if (key.empty() || it == dicShopData.end()) return false;
    it->second = value;
    return true;
}

// A missing key and a key with an empty value both give an empty string; the caller cannot tell
// them apart.
std::string PlayerData::GetShopData(const std::string& key) const {
    auto it = dicShopData.find(key);
    return it == dicShopData.end() ? std::string() : it->second;
}

// The moment of the update time itself already counts as due.
bool PlayerData::CheckShopEvaluateRandom() const {
    return shopUpdateTime <= GetTimerSync();
}

// Text that does not parse leaves the former time in force. The log takes at most 32 characters of
// it, so a long value cannot flood the line.
void PlayerData::SetShopUpdateTime(const std::string& text) {
    if (auto t = ServerTime::Parse(text))
        shopUpdateTime = *t;
    else
        world().log.Warning("Shop-UpdateTime-1 is not a time: " + text.substr(0, 32));
}

// Both pages share one handler, since OnCompleteGetShopItemList does not depend on the page. The
// handler holds a Ref and checks it, so a reply that comes after this object is gone is dropped.
bool PlayerData::UpdateTimeShop() {
    Engine::Ref<PlayerData> self(this);
    const auto handler = [self](const CloudResult& r) {
        if (PlayerData* p = self.Get()) p->OnCompleteGetShopItemList(r);
    };
    return UpdateTimeShop(handler, handler);
}

// The result tells whether the two requests were sent, not whether they succeeded. When the shop
// is not due, neither callback is called. Sending does not move shopUpdateTime; a reply does that.
bool PlayerData::UpdateTimeShop(std::function<void(const CloudResult&)> resultCallback1,
                                std::function<void(const CloudResult&)> resultCallback2) {
    if (!CheckShopEvaluateRandom()) {
        world().log.Info("CheckShopEvaluateRandom false");
        return false;
    }
    world().log.Info("CheckShopEvaluateRandom true");
    SendShopItemList(1, std::move(resultCallback1));
    SendShopItemList(2, std::move(resultCallback2));
    return true;
}

void PlayerData::SendShopItemList(int page, std::function<void(const CloudResult&)> onResult) {
    CloudRequest r;
    // The kind carries the page, "GetShopItemList1" or "GetShopItemList2", so the two requests
    // stay distinct although they run the same function.
    r.kind = "GetShopItemList" + std::to_string(page);
    r.functionName = "GetShopItemList";
    r.arguments = Engine::JsonValue::MakeObject();
    r.arguments->Set("catalogversion", PlayfabCatalogVersion);
    r.arguments->Set("pagenumber", std::to_string(page));
    r.generateEvent = true;
    r.style = ErrorStyle::ReportOnly;
    r.onResult = std::move(onResult);
    SendCloudFunction(std::move(r));
}

void PlayerData::OnCompleteGetShopItemList(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("GetShopItemList : " + reply.error->stackTrace);
        return;
    }
    world().log.Info("OnCompleteGetShopItemList");
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    const std::string result = reader.Text("result");
    const std::string action = reader.Text("action");
    world().log.Info("OnCompleteGetShopItemList Result " + result + " Action " + action);
    // Any other answer leaves the stored shop data and its time as they were and skips the set-up
    // of the shop.
    if (result != "ok" || action != "update") return;
    auto data = reader.Record("data");
    auto echo = data ? UserDataEcho::Read(*data) : std::nullopt;
    if (!echo) return;
    for (const auto& [key, value] : echo->Values()) CheckAddShopData(key, value);
    // Read apart from the loop because the due time lives in its own member, which
    // CheckAddShopData does not touch.
    if (auto next = echo->Value("Shop-UpdateTime-1")) SetShopUpdateTime(*next);
    // Comes last so that the shop is set up from the values and the time just stored.
    AccountShop::Of(world()).SetupShop();
}

void PlayerData::OnCompleteGetShopItemList1(const CloudResult& reply) {
    // The packet is marked complete after the common handling whatever the reply held, an error
    // included.
    world().log.Info("OnCompleteGetShopItemList1");
    OnCompleteGetShopItemList(reply);
    SetCompletePlayfabData(PlayfabPacket::GetShopItemList1);
}

void PlayerData::OnCompleteGetShopItemList2(const CloudResult& reply) {
    world().log.Info("OnCompleteGetShopItemList2");
    OnCompleteGetShopItemList(reply);
    SetCompletePlayfabData(PlayfabPacket::GetShopItemList2);
}

// ---- the daily shop video ----

void PlayerData::ShopVideoReward() {
    world().log.Info("Set ShopVideoReward");
    CloudRequest r;
    r.kind = "GetVideoState";
    r.functionName = "GetVideoState";
    r.generateEvent = true;
    r.style = ErrorStyle::ReportAndRetry;  // asked again every second until it answers
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self](const CloudResult& reply) {
        if (PlayerData* p = self.Get()) p->CompleteShopVideoReward(reply);
    };
    SendCloudFunction(std::move(r));
}

// The two members of the reply are handled independently: "result" decides the reward flag and
// "dayResult" the day, and either may be missing.
void PlayerData::CompleteShopVideoReward(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("GetVideoState : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    if (reader.Has("result")) {
        const std::string result = reader.Text("result");
        if (!result.empty()) {
            // Only "False" and "false" clear the flag; other non-empty text sets it. The video is
            // shown for the opposite value, so "False" gives isShopReward false and
            // ShowShopVideo(true).
            isShopReward = result != "False" && result != "false";
            AccountShop::Of(world()).ShowShopVideo(!isShopReward);
        }
        world().log.Info("Shop Video Reward  : " + result);
    }
    if (reader.Has("dayResult")) {
        const std::string day = reader.Text("dayResult");
        if (!day.empty()) {
            if (auto t = ServerTime::Parse(day)) shopInitTime = *t;
            world().log.Info("Shop Video Day  : " + day);
            isReadDataShopVideoReward = true;
        }
    }
}
