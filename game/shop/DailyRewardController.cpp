/*
 * Builds the login reward popup and runs its two exchanges with the back-end: reading the day
 * state and claiming a reward. The read fills loginDay, 0 to 6, and loginReward, which is true
 * once today's reward is taken. The slots, the buttons and the claim work from these two values,
 * so a read has to come before a claim. A claim reply updates loginReward, applies a granted box,
 * then shows the reward screen or an effect before the slots are redrawn. The waiting popup covers
 * the claim and those reads that asked for it.
 */
#include "game/shop/DailyRewardController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/IronSourceManager.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "game/account/SocialScreens.h"
#include "game/shop/DailyRewardItem.h"
#include "game/shop/ShopWidgets.h"
#include "game/ui/UIPopup.h"

using Engine::GameObject;

namespace {

// The day rewards of the popup's slots, as the back-end reads "conditionValue".
constexpr const char* kDayRewards[7] = {"Day1", "Day2", "Bronze", "Day4", "Day5", "Day6", "Silver"};
// Runs parallel to kDayRewards, one picture per slot. Entries 2 and 6 are the boxes, the same
// slots that IsBoxDay names, so a box moved to another day has to change in all of these places.
constexpr const char* kDayPictures[7] = {"Coin01",    "Jewelry01", "box_common", "Coin02",
                                         "Jewelry02", "Coin03",    "box_rare"};

}  // namespace

// Creates the whole popup in code and leaves it inactive. Slots are added in day order because
// UpdateList and SendClaim use loginDay directly as the index into dailyRewardItemList.
DailyRewardController* DailyRewardController::Build(Engine::World& world, GameObject* parent) {
    GameObject* root = Engine::CreateUiObject(world, "DailyReward", parent);
    auto* rt = root->GetComponent<Engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    root->AddComponent<Engine::Image>()->color = {0, 0, 0, 0.6f};
    auto* c = root->AddComponent<DailyRewardController>();
    GameObject* panel =
        &ShopWidgets::Picture(world, root, "Panel", "popup_panel", {0, 0}, {1000, 1400})
             ->gameObject();
    ShopWidgets::Label(world, panel, "Title", "DAILY REWARD", {0, 600}, {900, 120}, 64);
    // Days 1 to 6 in two rows of three, day 7 wide below.
    for (int i = 0; i < 7; ++i) {
        const bool wide = i == 6;
        // Slot 4, for example, has 4 % 3 = 1, so x is -300 + 300 = 0, and it lies in the second
        // row at y -20.
        const Engine::Vector2 at =
            wide ? Engine::Vector2{0, -360}
                 : Engine::Vector2{-300.f + 300.f * (i % 3), i < 3 ? 330.f : -20.f};
        const Engine::Vector2 size = wide ? Engine::Vector2{880, 300} : Engine::Vector2{280, 320};
        Engine::Image* bg = ShopWidgets::Picture(world, panel, "Day" + std::to_string(i + 1),
                                                 DailyRewardItem::SlotSprites[0], at, size);
        GameObject* slot = &bg->gameObject();
        auto* item = slot->AddComponent<DailyRewardItem>();
        item->reward = kDayRewards[i];
        item->slotBg = bg;
        GameObject* glow =
            &ShopWidgets::Picture(world, slot, "Glow", "img_ring", {0, 0}, size)->gameObject();
        item->slotEffect = glow;
        item->effectImage = glow->GetComponent<Engine::RectTransform>();
        ShopWidgets::Picture(world, slot, "Reward", kDayPictures[i], {0, 10}, {150, 150});
        item->slotDayText =
            ShopWidgets::Label(world, slot, "DayText", "DAY " + std::to_string(i + 1),
                               {0, size.y / 2 - 40}, {size.x, 60}, 40);
        item->slotDayTextColor = {ShopWidgets::TextDark, Engine::Color::white()};
        Engine::Image* cover =
            ShopWidgets::Picture(world, slot, "Taken", "panel_dark", {0, 0}, size);
        cover->color = {1, 1, 1, 0.7f};
        ShopWidgets::Label(world, &cover->gameObject(), "Check", "OK", {0, 0}, size, 72)->color =
            Engine::Color::white();
        item->DisableItem = &cover->gameObject();
        // Glow and cover both start off, since the state of the day is not known until a reply
        // reaches UpdateList.
        glow->SetActive(false);
        cover->gameObject().SetActive(false);
        c->dailyRewardItemList.emplace_back(item);
    }
    Engine::Ref<DailyRewardController> self(c);
    // Takes the label from the UI texts and uses the given English word when that text comes back
    // empty.
    auto text = [](const char* key, const char* fallback) {
        std::string t = Vantor::UI::UIPopup::UIText(key);
        return t.empty() ? std::string(fallback) : t;
    };
    c->getButton =
        ShopWidgets::Button(world, panel, "Get", "btn_confirm", text("DAILY_GET", "CLAIM"),
                            {-220, -600}, {400, 130}, [self] {
                                if (self) self->DailyGetButton();
                            });
    c->videoButton = ShopWidgets::Button(world, panel, "Video", "btn_primary", "x2 VIDEO",
                                         {220, -600}, {400, 130}, [self] {
                                             if (self) self->DailyVideoButton();
                                         });
    // Close lies across the inner halves of the other two buttons: it spans x -200 to 200, while
    // they span -420 to -20 and 20 to 420. It is therefore shown only while they are hidden.
    c->closeButton =
        ShopWidgets::Button(world, panel, "Close", "btn_primary", text("DAILY_CLOSE", "CLOSE"),
                            {0, -600}, {400, 130}, [self] {
                                if (self) self->DailyCloseButton();
                            });
    // Box days have no effect picture, so this list has five entries and not seven.
    // DailyRewardNetworkComplete converts the day to an index in this shorter list.
    for (int i : {0, 1, 3, 4, 5}) {
        Engine::Image* fx = ShopWidgets::Picture(world, panel, "Effect" + std::to_string(i + 1),
                                                 kDayPictures[i], {0, 0}, {500, 500});
        fx->gameObject().SetActive(false);
        c->effectList.emplace_back(&fx->gameObject());
    }
    root->SetActive(false);
    return c;
}

void DailyRewardController::SetPopupActive(bool active) {
    gameObject().SetActive(active);
}

// busyShown_ records that this class put up the waiting popup, so that UpdateList takes it down
// again when the day state has been drawn.
void DailyRewardController::FristLoginDailyReward() {
    AccountScreens::Of(world()).ShowWaitingPopup(false);
    busyShown_ = true;
    openWhenOpen_ = true;
    GetLoginDays();
}

// Suppresses opening for one reply only: CompleteGetLoginDays sets openWhenOpen_ back to true when
// it has handled the reply. No waiting popup is shown, so the read goes unnoticed.
void DailyRewardController::RefreshNewMark() {
    openWhenOpen_ = false;
    GetLoginDays();
}

// After the first reply the slots are redrawn from the stored day state; before it, the state is
// requested under a waiting popup.
void DailyRewardController::SetDailyRewardItemList() {
    if (getData) return UpdateList();
    world().log.Info("Daily Set ItemList");
    AccountScreens::Of(world()).ShowWaitingPopup(true);
    busyShown_ = true;
    GetLoginDays();
}

void DailyRewardController::GetLoginDays() {
    PlayerData::CloudRequest r;
    r.kind = "GetLoginDays";
    r.functionName = "GetLoginDays";
    r.generateEvent = true;
    // The reply may arrive after the scene has dropped this popup, so the callback holds a Ref and
    // does nothing once it is empty.
    Engine::Ref<DailyRewardController> self(this);
    r.onResult = [self](const Services::CloudFunctionResult& result) {
        if (self) self->CompleteGetLoginDays(result);
    };
    PlayerData::Instance()->SendCloudFunction(std::move(r));
}

// Takes over the day state and sets slots, home mark and buttons from it. A field that is absent
// or empty keeps its earlier value.
void DailyRewardController::CompleteGetLoginDays(const Services::CloudFunctionResult& result) {
    world().log.Info("OnComplete GetLoginDay");
    getData = true;
    if (result.error) {
        world().log.Error("OnComplete : " + result.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(result.functionResult);
    if (reader.Has("loginDay") && !reader.Text("loginDay").empty()) {
        // The back-end counts 0 to 6; anything else would name no slot.
        if (auto day = reader.Integer("loginDay"); day && *day >= 0 && *day <= 6)
            loginDay = static_cast<int>(*day);
        world().log.Info("loginDay : " + std::to_string(loginDay));
    }
    if (reader.Has("loginReward") && !reader.Text("loginReward").empty()) {
        const std::string text = reader.Text("loginReward");
        // The flag means "already taken". "False" brings up the new mark and the two claim buttons
        // and lets the popup open; "True" leaves just the close button and keeps the popup shut.
        loginReward = !(text == "False" || text == "false");
        world().log.Info("loginReward : " + text);
    }
    UpdateList();
    SocialScreens::Of(world()).SetDailyNew(!loginReward);
    if (getButton) getButton->SetActive(!loginReward);
    if (videoButton) videoButton->SetActive(!loginReward);
    if (closeButton) closeButton->SetActive(loginReward);
    if (openWhenOpen_) SetPopupActive(!loginReward);
    openWhenOpen_ = true;
}

// Derives each slot's look from its position relative to loginDay. With loginDay 3 and the reward
// open, slots 0 to 2 are covered, slot 3 glows and 4 to 6 are plain; once it is taken, slot 3 is
// covered too.
void DailyRewardController::UpdateList() {
    const int count = static_cast<int>(dailyRewardItemList.size());
    for (int i = 0; i < count; ++i) {
        DailyRewardItem* item = dailyRewardItemList[static_cast<size_t>(i)].Get();
        if (!item) continue;
        // With the seventh reward taken the cycle is over, so every slot is drawn plain, without
        // covers or glow.
        if (loginReward && loginDay == 6)
            item->SetDailyRewardItem(i, false, false);
        else if (i < loginDay)
            item->SetDailyRewardItem(i, true, true);
        else if (i == loginDay)
            item->SetDailyRewardItem(i, loginReward, true);
        else
            item->SetDailyRewardItem(i, false, false);
    }
    // Hides the waiting popup only if this class's read showed it; one that belongs to other work
    // stays up.
    if (busyShown_) AccountScreens::Of(world()).HideWaitingPopup(false);
    busyShown_ = false;
}

// Swaps the claim buttons for the close button, so a claim cannot be pressed a second time while
// its reply is pending.
void DailyRewardController::ShowClaimed() {
    if (getButton) getButton->SetActive(false);
    if (videoButton) videoButton->SetActive(false);
    if (closeButton) closeButton->SetActive(true);
}

// Once the reward is taken this only closes the popup. Otherwise it sends the claim; loginReward
// itself changes later, when the reply is read.
void DailyRewardController::DailyGetButton() {
    world().log.Info("Daily Get Button");
    if (loginReward) {
        SetPopupActive(false);
    } else {
        // The reward box screen shows a box day's reward.
        if (IsBoxDay(loginDay)) SetPopupActive(false);
        SocialScreens::Of(world()).SetDailyNew(false);
        DailyRewardNetwork();
    }
    ShowClaimed();
}

void DailyRewardController::DailyVideoButton() {
    world().log.Info("Daily Video Button");
    if (loginReward) {
        SetPopupActive(false);
        return;
    }
    if (IsBoxDay(loginDay)) SetPopupActive(false);
    SocialScreens::Of(world()).SetDailyNew(false);
    Engine::Ref<DailyRewardController> self(this);
    // The claim is sent from this callback, not from the button, so the request leaves only after
    // the video part has reported back.
    IronSourceManager::Instance()->isShowReward([self](bool ok) {
        if (self) self->CompleteDailyVideo(ok);
    });
}

void DailyRewardController::CompleteDailyVideo(bool) {
    world().log.Info("Daily Videos Button Complete");
    DailyVideoRewardNetwork();
    ShowClaimed();
}

void DailyRewardController::DailyCloseButton() {
    SetPopupActive(false);
}

void DailyRewardController::DailyRewardNetwork() {
    world().log.Info("DailyRewardNetwork");
    SendClaim(false);
}

void DailyRewardController::DailyVideoRewardNetwork() {
    world().log.Info("DailyVideoRewardNetwork");
    SendClaim(true);
}

// Builds the claim from the current loginDay, which counts from 0, while the request's index
// counts from 1: loginDay 2 sends index 3 with "Bronze". If the slot does not exist,
// conditionValue is sent empty.
void DailyRewardController::SendClaim(bool afterVideo) {
    const size_t slot = static_cast<size_t>(loginDay);
    const DailyRewardItem* item =
        slot < dailyRewardItemList.size() ? dailyRewardItemList[slot].Get() : nullptr;
    PlayerData* player = PlayerData::Instance();
    PlayerData::CloudRequest r;
    r.kind = "DailyReward";
    r.functionName = "DailyReward";
    r.arguments = Engine::JsonValue::MakeObject();
    r.arguments->Set("index", loginDay + 1);
    r.arguments->Set("conditionValue", item ? item->reward : std::string());
    r.arguments->Set("CatalogVersion", player->PlayfabCatalogVersion);
    r.generateEvent = true;
    Engine::Ref<DailyRewardController> self(this);
    r.onResult = [self, afterVideo](const Services::CloudFunctionResult& result) {
        if (self) self->DailyRewardNetworkComplete(result, afterVideo);
    };
    // A resend is built anew from the day of that moment.
    r.resend = [self, afterVideo] {
        if (self) self->SendClaim(afterVideo);
    };
    player->SendCloudFunction(std::move(r));
    AccountScreens::Of(world()).ShowWaitingPopup(true);
}

// The waiting popup goes first, so a script error does not leave the screen blocked. After such an
// error nothing is granted and the slots stay as they are.
void DailyRewardController::DailyRewardNetworkComplete(const Services::CloudFunctionResult& result,
                                                       bool afterVideo) {
    world().log.Info(afterVideo ? "DailyVideoRewardNetworkComplete" : "DailyRewardNetworkComplete");
    AccountScreens& screens = AccountScreens::Of(world());
    screens.HideWaitingPopup(false);
    if (result.error) {
        world().log.Error("OnComplete : " + result.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(result.functionResult);
    if (reader.Has("reward") && !reader.Text("reward").empty()) {
        const std::string text = reader.Text("reward");
        loginReward = text != "False";
        world().log.Info("loginReward : " + text);
    }
    std::vector<std::string> shown;
    if (auto box = reader.Record("rewardbox")) {
        // The callback fills the local shown by reference, and the reward screen below reads it.
        // It therefore has to run before ApplyRewardGrantData returns.
        d = RewardGrantData::Read(*box);
        PlayerData::Instance()->ApplyRewardGrantData(
            *box, [&](const std::vector<std::string>& ids) { shown = ids; });
    }
    switch (loginDay) {
        case 2:
        case 6:
            // One claim, one box: the video claim does not ask again when the box closes.
            screens.DrawRewardScreen(shown, loginDay == 2 ? 1 : 2);
            break;
        case 0:
        case 1:
        case 3:
        case 4:
        case 5: {
            // effectList skips slot 2, so later days move down by one: loginDay 4 gives entry 3,
            // which was built from picture 4, while loginDay 1 stays entry 1.
            const size_t effect = static_cast<size_t>(loginDay < 2 ? loginDay : loginDay - 1);
            if (effect < effectList.size() && effectList[effect]) {
                effectList[effect]->SetActive(true);
                // The popup may have been closed while the claim was under way; the timer that
                // ends the effect and closes the popup is started only when it is still active.
                if (gameObject().activeInHierarchy()) StartCoroutine(effectOff());
            }
            break;
        }
        default:
            break;
    }
    UpdateList();
}

// Waits for EffectSeconds, then switches off the whole list, because it is not told which effect
// was shown, and closes the popup.
Engine::Routine DailyRewardController::effectOff() {
    co_await Engine::WaitForSeconds{EffectSeconds};
    for (const auto& fx : effectList)
        if (fx) fx->SetActive(false);
    SetPopupActive(false);
}
