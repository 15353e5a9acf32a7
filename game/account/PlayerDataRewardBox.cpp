// The account mirror's reward boxes: the four slots, the point box, the free box and the
// chest. The back-end decides every outcome; these send its functions and apply what the
// replies echo.
#include <algorithm>

#include "engine/scene/World.h"
#include "game/account/AccountScreens.h"
#include "game/account/BoxState.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardRequest.h"
#include "game/account/RewardScreens.h"
#include "game/account/ServerTime.h"

namespace {

using Pending = PlayerData::RewardPlayfabState;

// Slot numbers in the code start at 0; the keys in the server's echoes start at 1.
bool InSlots(int index) {
    return index >= 0 && index < PlayerData::RewardBoxMax;
}

int IntegerText(const std::string& text) {
    // Text that is no number, or one beyond 32 bits, becomes 0: "3000000000" gives 0 and is not
    // clamped.
    auto v = ReplyReader::IntegerOf(text);
    if (!v || *v > INT32_MAX || *v < INT32_MIN) return 0;
    return static_cast<int>(*v);
}

Engine::JsonValue SlotArguments(const char* condition, int index) {
    Engine::JsonValue args = Engine::JsonValue::MakeObject();
    args.Set("condition", condition);
    args.Set("index", index);
    return args;
}

// Every slot action goes out under one kind: a retry after a failure sends the pending
// action as it stands one second later (none once a reply has cleared it).
void SendSlotAction(PlayerData& p, const char* function, Engine::JsonValue args,
                    PlayerData::ReplyCallback callback) {
    Engine::Ref<PlayerData> self(&p);
    // A caller's own callback takes over the whole reply: it has to clear the pending action and
    // apply the reply itself.
    if (!callback) {
        // A caller without its own handler gets the widget's: clear, then apply.
        callback = [self](const PlayerData::CloudResult& reply) {
            if (PlayerData* d = self.Get()) {
                // Cleared before the reply is applied, so a retry that comes later finds no action
                // to repeat.
                d->RewardBoxErrorInit();
                d->OnCompleteRewardBox(reply);
            }
        };
    }
    auto r = RewardRequest("RewardBox", function);
    r.arguments = std::move(args);
    r.onResult = std::move(callback);
    r.playerStarted = true;
    // The retry reads the pending fields when it runs and goes through the public methods, so it
    // builds a fresh request instead of sending the old one again.
    r.resend = [self] {
        PlayerData* d = self.Get();
        if (!d) return;
        const int index = d->tempRewardBox_index;
        // Index and callback are copied out first, because the method called below writes these
        // same fields again through SavePending.
        auto cb = d->tempResultCallBack;
        switch (d->rewardPlayfabState) {
            case Pending::Unlock:
                d->UnlockRewardBox(index, cb);
                break;
            case Pending::TimeClear:
                // Both time clears save this state. One begun by TimeClearRewardBox has saved
                // discount 0 and is repeated here with that discount.
                d->TimeClearRewardBox_0226(index, d->tempDisCountReward, cb);
                break;
            case Pending::Open:
                d->OpenRewardBox(index, cb);
                break;
            case Pending::Purchase:
                d->PurchaseRewardBox(index, cb);
                break;
            case Pending::None:
                break;
        }
    };
    p.SendCloudFunction(std::move(r));
}

void SavePending(PlayerData& p, Pending state, int index, int discount,
                 const PlayerData::ReplyCallback& callback) {
    // These four fields describe one action and are written together. There is room for one, so a
    // new slot action replaces the pending one as the thing a retry repeats.
    p.rewardPlayfabState = state;
    p.tempRewardBox_index = index;
    p.tempDisCountReward = discount;
    p.tempResultCallBack = callback;
}

// Applies each slot record of a user-data echo with the setter.
template <class Set>
void EchoSlots(const ReplyReader& reader, const char* member, const char* suffix, Set set) {
    // A reply without this echo changes nothing, and a slot without a record keeps its value. With
    // the suffix "-Type", slot 0 is read from "RewardBox-1-Type".
    auto echo = UserDataEcho::Read(reader.Root()[member]);
    if (!echo) return;
    for (int i = 0; i < PlayerData::RewardBoxMax; ++i) {
        const std::string key = "RewardBox-" + std::to_string(i + 1) + suffix;
        if (auto v = echo->Value(key)) set(i, *v);
    }
}

}  // namespace

// ---- slot actions ----

void PlayerData::UnlockRewardBox(int index, ReplyCallback callback) {
    // The pending action is saved first, while the callback still holds its target; the last line
    // moves it away. The other slot actions keep the same order.
    SavePending(*this, Pending::Unlock, index, 0, callback);
    world().log.Info("UnlockRewardBox");
    Engine::JsonValue args = SlotArguments("Unlock", index);
    args.Set("catalogversion", PlayfabCatalogVersion);
    SendSlotAction(*this, "RewardBox_0617", std::move(args), std::move(callback));
}

void PlayerData::TimeClearRewardBox_0226(int index, int disCountReward, ReplyCallback callback) {
    SavePending(*this, Pending::TimeClear, index, disCountReward, callback);
    world().log.Info("TimeClearRewardBox");
    Engine::JsonValue args = SlotArguments("TimeClear", index);
    // The discount goes out as the caller gave it, and SavePending keeps it so that a retry sends
    // the same figure.
    args.Set("discount", disCountReward);
    args.Set("catalogversion", PlayfabCatalogVersion);
    SendSlotAction(*this, "RewardBox_0617", std::move(args), std::move(callback));
}

void PlayerData::OpenRewardBox(int index, ReplyCallback callback) {
    SavePending(*this, Pending::Open, index, 0, callback);
    world().log.Info("OpenRewardBox");
    Engine::JsonValue args = SlotArguments("Open", index);
    args.Set("catalogversion", PlayfabCatalogVersion);
    SendSlotAction(*this, "RewardBox_0617", std::move(args), std::move(callback));
}

void PlayerData::PurchaseRewardBox(int index, ReplyCallback callback) {
    SavePending(*this, Pending::Purchase, index, 0, callback);
    world().log.Info("PurchaseRewardBox");
    Engine::JsonValue args = SlotArguments("Purchase", index);
    args.Set("catalogversion", PlayfabCatalogVersion);
    // Purchase and the time clear without a discount call "RewardBox"; unlock, open and the
    // discounted time clear call "RewardBox_0617".
    SendSlotAction(*this, "RewardBox", std::move(args), std::move(callback));
}

void PlayerData::TimeClearRewardBox(int index, ReplyCallback callback) {
    SavePending(*this, Pending::TimeClear, index, 0, callback);
    world().log.Info("TimeClearRewardBox");
    Engine::JsonValue args = SlotArguments("TimeClear", index);
    args.Set("catalogversion", PlayfabCatalogVersion);
    SendSlotAction(*this, "RewardBox", std::move(args), std::move(callback));
}

void PlayerData::AddRewardBox(int localWinningStreak) {
    world().log.Info("AddRewardBox " + std::to_string(localWinningStreak));
    // Adding a box goes out under a kind of its own and saves no pending action, so it does not
    // disturb a slot action waiting for its retry.
    auto r = RewardRequest("AddRewardBox", "RewardBox_0617");
    r.arguments->Set("condition", "Add");
    r.arguments->Set("catalogversion", PlayfabCatalogVersion);
    // The index is the streak less one: a first win sends 0, a third sends 2.
    r.arguments->Set("index", localWinningStreak - 1);
    r.arguments->Set("winningStreak", localWinningStreak);
    r.style = ErrorStyle::ReportOnly;
    r.onResult = Handle<CloudResult>(&PlayerData::OnCompleteRewardBox);
    SendCloudFunction(std::move(r));
}

void PlayerData::RewardBoxErrorInit() {
    // With the state None a retry that is still scheduled does nothing. The stored callback is
    // released as well.
    SavePending(*this, Pending::None, 0, 0, nullptr);
}

// The default handler of the slot actions, AddRewardBox and GetRewardComplete all end here. The
// reply's action decides which of the echoed lists are read.
void PlayerData::OnCompleteRewardBox(const CloudResult& reply) {
    AccountScreens& screens = AccountScreens::Of(world());
    if (reply.error) {
        world().log.Error("OnCompleteRewardBox : " + reply.error->stackTrace);
        screens.HideWaitingPopup(false);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    // A result other than ok or the two shortages changes nothing here apart from hiding the
    // waiting popup.
    const std::string result = reader.Text("result");
    const std::string action = reader.Text("action");
    if (result == ResultWords::Ok) {
        EchoSlots(reader, "userData", "", [&](int i, const std::string& v) { SetRewardBox(i, v); });
        // The number stands at the end of these keys, as in "RewardBoxPurchase-1", so they do not
        // fit the pattern EchoSlots builds.
        if (auto echo = UserDataEcho::Read(reader.Root()["userData"])) {
            for (int i = 0; i < RewardBoxMax; ++i)
                if (auto v = echo->Value("RewardBoxPurchase-" + std::to_string(i + 1)))
                    SetPurchaseRewardBox(i, *v);
        }
        if (action == "Add" || action == "Unlock")
            EchoSlots(reader, "userDataBoxType", "-Type",
                      [&](int i, const std::string& v) { SetRewardBoxType(i, IntegerText(v)); });
        if (action == "Open" || action == "Unlock") {
            EchoSlots(reader, "userDataBoxAddTime", "-AddBoxTime",
                      [&](int i, const std::string& v) { SetRewardBoxAddTime(i, v); });
            EchoSlots(reader, "userDataBoxAdCount", "-AdTime",
                      [&](int i, const std::string& v) { SetRewardBoxAdCount(i, IntegerText(v)); });
            EchoSlots(
                reader, "userDataBoxTotalMin", "-BoxTotlaMinTime",
                [&](int i, const std::string& v) { SetRewardBoxTotalMin(i, IntegerText(v)); });
        }
        // The currency change is read for these actions alone; a record that can't be read is
        // passed on as null.
        if (action == "TimeClear" || action == "TimeClearOpen" || action == "Purchase") {
            auto change = CurrencyChangeResult::Read(reader.Root()["userVCurrency"]);
            UpdateModifyUserVirtualCurrencyResult(change ? &*change : nullptr);
        }
        if (action == "Open" || action == "TimeClearOpen") {
            // The index counts from 0, so "2" means the third slot. A missing, unreadable or
            // outside index falls back to slot 0.
            int index = reader.Has("boxIndex") ? IntegerText(reader.Text("boxIndex")) : 0;
            if (!InSlots(index)) index = 0;
            // The type read before the opening emptied the slot.
            ApplyRewardGrantData(reader.Root()["rewardbox"],
                                 listRewardBoxType[static_cast<size_t>(index)]);
        }
        // The screen is refreshed after the setters have run, so it draws the new state.
        RewardScreens::Of(world()).UpdateRewardBox();
    } else if (result == ResultWords::LackOfJewelry) {
        RewardScreens::Of(world()).ShowPopup("jewelryNotEnoughPopup", true);
    } else if (result == ResultWords::LackOfCoin) {
        RewardScreens::Of(world()).ShowPopup("coinNotEnoughPopup", true);
    }
    screens.HideWaitingPopup(false);
}

// ---- ad time cut ----

void PlayerData::SubstractRewardBoxTimer(int boxIndex, std::function<void(int)> callback) {
    // The box index and the callback are kept in members, so a second call before the answer
    // replaces both.
    tempSubstractRewardBoxTimerBoxIndex = boxIndex;
    onUpdateRewardAdTimer = std::move(callback);
    auto r = RewardRequest("SubstractRewardBoxTimer", "SubstractRewardBoxTimer_0330");
    r.arguments->Set("BoxIndex", boxIndex);
    r.onResult = Handle<CloudResult>(&PlayerData::OnSubstractRewardBoxTimerComplete);
    SendCloudFunction(std::move(r));
}

void PlayerData::OnSubstractRewardBoxTimerComplete(const CloudResult& reply) {
    // Hidden before anything is checked, so the early returns below do not leave the waiting popup
    // standing.
    AccountScreens::Of(world()).HideWaitingPopup(false);
    if (reply.error) {
        world().log.Error("OnSubstractRewardBoxTimer Error : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    // A reply without a result is treated as a failure and changes no slot.
    const std::string result = reader.Has("result") ? reader.Text("result") : "failed";
    if (result != ResultWords::Ok || !reader.Has("RewardBoxKey")) return;
    auto key = reader.Integer("RewardBoxKey");
    // The key is a slot number from 0, and one outside the slots ends the handling before a setter
    // or the callback is reached.
    if (!key || *key < 0 || *key >= RewardBoxMax) return;
    const int index = static_cast<int>(*key);
    // The remaining time is stored in the same list as the BoxState words, so a slot's text can be
    // either a state or a time.
    if (reader.Has("BalanceTime")) SetRewardBox(index, reader.Text("BalanceTime"));
    // Without a count the time above is still applied, but the callback is not called.
    if (!reader.Has("AdTimeCount")) return;
    const int count = IntegerText(reader.Text("AdTimeCount"));
    SetRewardBoxAdCount(index, count);
    if (onUpdateRewardAdTimer) onUpdateRewardAdTimer(count);
}

// ---- slot queries and setters ----

std::string PlayerData::GetRewardBox(int index) const {
    // A slot that does not exist reads as an empty one instead of failing.
    return InSlots(index) && static_cast<size_t>(index) < listRewardBox.size()
               ? listRewardBox[static_cast<size_t>(index)]
               : std::string(BoxState::NONE);
}

namespace {
// An index outside the list reads as 0, so the queries below work before the lists are filled.
int At(const std::vector<int>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : 0;
}
}  // namespace

int PlayerData::GetRewardAdTimerCount(int index) const {
    return At(listRewardBoxAdCount, index);
}

int PlayerData::GetPurchaseRewardBox(int index) const {
    return At(listPurchaseRewardBox, index);
}

int PlayerData::GetPurchaseRewardBoxCoast(int index) const {
    return At(listPurchaseRewardBoxCost, index);
}

bool PlayerData::IsUnlockRewardBox() const {
    // A text other than the three state words, such as a remaining time, counts as a box being
    // unlocked. One such slot is enough.
    return std::any_of(listRewardBox.begin(), listRewardBox.end(), [](const std::string& s) {
        return s != BoxState::NONE && s != BoxState::UNLOCK && s != BoxState::OPEN;
    });
}

int PlayerData::GetEmptyRewardBoxIndex() const {
    // The answer counts from 1, unlike the indexes elsewhere, and -1 means no room. Slots with a
    // negative purchase value are passed over: if slot 0 is taken, slot 1 has -1 and slot 2 is
    // empty, the result is 3.
    for (int i = 0; i < RewardBoxMax; ++i)
        if (GetPurchaseRewardBox(i) >= 0 && GetRewardBox(i) == BoxState::NONE) return i + 1;
    return -1;
}

bool PlayerData::IsRewardBoxFull(int) const {
    // Full means that no usable slot is empty; an empty slot with a negative purchase value does
    // not count as room. The argument plays no part.
    return GetEmptyRewardBoxIndex() < 0;
}

bool PlayerData::IsRewardBoxShow(int) const {
    // True when no slot has a negative purchase value, which includes an empty list.
    return std::none_of(listPurchaseRewardBox.begin(), listPurchaseRewardBox.end(),
                        [](int p) { return p < 0; });
}

void PlayerData::SetRewardBox(int index, const std::string& state) {
    if (InSlots(index) && static_cast<size_t>(index) < listRewardBox.size())
        listRewardBox[static_cast<size_t>(index)] = state;
}

namespace {
template <class T>
void SetAt(std::vector<T>& list, int index, T value) {
    // An index outside the list is ignored and the list does not grow, so it must have its size
    // before echoes arrive.
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        list[static_cast<size_t>(index)] = std::move(value);
}
}  // namespace

void PlayerData::SetPurchaseRewardBox(int index, const std::string& text) {
    // Unreadable text is stored as 0, which is not negative, so the slot queries treat the slot as
    // usable.
    SetAt(listPurchaseRewardBox, index, IntegerText(text));
}

void PlayerData::SetRewardBoxType(int index, int type) {
    SetAt(listRewardBoxType, index, type);
}

void PlayerData::SetRewardBoxAddTime(int index, const std::string& text) {
    SetAt(listRewardBoxAddtime, index, text);
}

void PlayerData::SetRewardBoxAdCount(int index, int count) {
    SetAt(listRewardBoxAdCount, index, count);
}

void PlayerData::SetRewardBoxTotalMin(int index, int minutes) {
    SetAt(listRewardBoxTotalMin, index, minutes);
}

// ---- reward points ----

void PlayerData::AddRewardPoint(int fairwayCount) {
    // Before the collection time nothing is sent and the count is not remembered.
    if (!IsRewardPointBoxTime()) return;
    // Kept for the retry below, which has no arguments of its own.
    tempFairwayCount = fairwayCount;
    auto r = RewardRequest("AddRewardPoint", "AddRewardPoint_0115");
    r.arguments->Set("FairwayCount", fairwayCount);
    r.onResult = Handle<CloudResult>(&PlayerData::OnCompleteAddRewardPoint);
    // A retry checks the collection time again.
    Engine::Ref<PlayerData> self(this);
    r.resend = [self] {
        if (PlayerData* p = self.Get()) p->AddRewardPoint(p->tempFairwayCount);
    };
    SendCloudFunction(std::move(r));
}

void PlayerData::OnCompleteAddRewardPoint(const CloudResult& reply) {
    tempFairwayCount = 0;
    if (reply.error) {
        world().log.Error("OnCompleteAddRewardPoint : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    if (reader.Text("result") != ResultWords::Ok) return;
    if (auto echo = UserDataEcho::Read(reader.Root()["userData"]))
        if (auto points = echo->Value("RewardPointBox")) SetRewardPointBox(*points);
    RewardScreens::Of(world()).UpdateRewardPointBox();
}

bool PlayerData::IsRewardPointBoxTime() const {
    // The exact moment counts: at 10:00:00 with an update time of 10:00:00 the difference is 0 and
    // collecting is allowed, one second earlier it is not.
    return rewardPointBoxUpdateTime - GetDateTime() <= std::chrono::seconds(0);
}

void PlayerData::SetRewardPointBox(const std::string& text) {
    RewardPoint = IntegerText(text);
}

void PlayerData::SetRewardPointBoxUpdateTime(const std::string& text) {
    // Text that can't be parsed keeps the time known before.
    if (auto t = ServerTime::Parse(text)) rewardPointBoxUpdateTime = *t;
}

// ---- free box ----

bool PlayerData::CheckFreeBox() {
    using namespace std::chrono;
    // Fractions of a second are cut off, so the whole second at 00:00:00 or 12:00:00 is treated as
    // the boundary.
    const auto now = floor<seconds>(GetDateTime());
    const auto day = floor<days>(now);
    const auto sinceMidnight = now - day;
    // The day has two windows, 0 before noon and 1 after. At 15:30 w is 1 and the window runs from
    // 12:00 to midnight. At 12:00:00 w drops from 1 to 0, and at 00:00:00 from 0 to -1, which
    // starts the window at noon of the day before.
    int w = static_cast<int>(sinceMidnight / hours(12));
    // The instant 00:00:00 or 12:00:00 still belongs to the window that ends there.
    if (sinceMidnight % hours(12) == seconds(0)) --w;
    const TimePoint start = day + hours(12) * w;
    // The end of the window is stored on each call, whatever the answer is, so calling this also
    // refreshes the limit.
    limitDateTimeFreeBox = start + hours(12);
    // True when the last update lies before the current window; an update stamped exactly at its
    // start gives false.
    return freeBoxUpdateTime < start;
}

void PlayerData::SetFreeBoxUpdateTime(const std::string& text) {
    if (auto t = ServerTime::Parse(text)) freeBoxUpdateTime = *t;
    // Set even if the text could not be parsed, so the flag tells that a text has come in, not
    // that the time is a new one.
    isInitFreeBoxUpdateTime = true;
}

// ---- chest ----

void PlayerData::BuyChestBox(int type) {
    // The type is kept for the retry, which calls this method again with it.
    tempType = type;
    auto r = RewardRequest("BuyRewardBox", "BuyRewardBox_0522");
    r.arguments->Set("boxType", type);
    r.arguments->Set("CatalogVersion", PlayfabCatalogVersion);
    r.onResult = Handle<CloudResult>(&PlayerData::OnCompleteChestBox);
    Engine::Ref<PlayerData> self(this);
    r.resend = [self] {
        if (PlayerData* p = self.Get()) p->BuyChestBox(p->tempType);
    };
    SendCloudFunction(std::move(r));
}

void PlayerData::OnCompleteChestBox(const CloudResult& reply) {
    tempType = 0;
    if (reply.error) {
        world().log.Error("OnComplete : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    // A missing, empty or unreadable type leaves rewardType at its earlier value, and the grant
    // below then uses that one.
    if (reader.Has("type") && !reader.Text("type").empty())
        if (auto t = reader.Integer("type")) rewardType = static_cast<int>(*t);
    // A refused chest ("Lack of jewelry") grants nothing: no empty box to open.
    if (const std::string result = reader.Text("result"); result != "ok") {
        world().log.Info("OnCompleteChestBox refused : " + result);
        AccountScreens& screens = AccountScreens::Of(world());
        screens.HideWaitingPopup(false);
        AccountScreens::ErrorPopup popup;
        // A shortage of jewelry gets its translated text. Another refusal, or a missing
        // translation, shows the server's own word.
        if (result == "Lack of jewelry") popup.message = screens.UiText("JEWELRYNOTENOUGH_POPUP_DESC");
        if (popup.message.empty()) popup.message = result;
        popup.animate = true;
        screens.ShowErrorPopup(popup);
        return;
    }
    // Reached by a granted chest alone, so after a refusal chestData still holds what it held
    // before.
    chestData = RewardGrantData::Read(reader.Root()["rewardbox"]);
    // The box type passed on is one above rewardType: a reply with type 2 is applied as 3.
    ApplyRewardGrantData(reader.Root()["rewardbox"], rewardType + 1);
}
