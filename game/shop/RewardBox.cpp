/*
 * Draws one reward-box slot from the strings and lists held in PlayerData and redraws it on a
 * timer. UpdateTick reads the slot's state, picks one of the Set... looks and then the box
 * picture. Taps on unlock, open, buy and open-now become PlayerData requests whose reply returns
 * through OnCompleteRewardBox, which updates the mirror first and redraws from it after. An ad
 * takes its own path and ends by rewriting the ad button's text. The open-now price rests on
 * fields cached by earlier refreshes, so the order of steps inside UpdateTick matters.
 */
#include "game/shop/RewardBox.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/IronSourceManager.h"
#include "game/account/AccountScreens.h"
#include "game/account/BoxState.h"
#include "game/account/PlayerData.h"
#include "game/account/ServerTime.h"
#include "game/shop/BoxCountdown.h"
#include "game/shop/FourRewardPopup.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/LabelFit.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/UIPopup.h"

namespace {

// Per box type 1..4: the name, the full open-now price and the countdown when the
// back-end gives none.
struct TypeLook {
    const char* name;
    int jewelry;
    int minutes;
};
// Indexed by type − 1, so the order must follow the box types; LookOf does the shift and the range
// check.
constexpr TypeLook kTypes[] = {{"BRONZE BOX", 0, 0},
                               {"SILVER BOX", 18, 180},
                               {"GOLD BOX", 36, 480},
                               {"PLATINUM BOX", 72, 720}};
// The entry after the four box types: the picture of a box still waiting to be unlocked.
constexpr int kWaitingSprite = 4;
constexpr const char* kDefaultSprites[] = {"box_common", "box_rare", "box_epic", "box_legend",
                                           "card_back"};

// Null for type 0, which SetNone stores for an empty slot, and for numbers above 4; callers test
// for it before reading a name or price.
const TypeLook* LookOf(int type) {
    return type >= 1 && type <= 4 ? &kTypes[type - 1] : nullptr;
}

// Precondition of a refresh or a tap: the PlayerData instance exists, since the pointer is
// dereferenced without a test.
PlayerData& Mirror() {
    return *PlayerData::Instance();
}

}  // namespace

// The scene's list wins wherever it has the entry. With a list of four pictures, entry 4 falls
// through to "card_back", while −1 or 7 ends at "box_common".
std::string RewardBox::BoxSprite(int entry) {
    if (auto* rm = ResourceManager::InstanceOrNull())
        if (entry >= 0 && static_cast<size_t>(entry) < rm->rewardBoxList.size())
            return rm->rewardBoxList[static_cast<size_t>(entry)];
    return entry >= 0 && entry <= kWaitingSprite ? kDefaultSprites[entry] : kDefaultSprites[0];
}

// Hours are written as they are and minutes padded to two digits: 3 hours and 5 minutes give "3h
// 05m".
std::string RewardBox::TimerText(std::chrono::milliseconds left) {
    const BoxCountdown c = BoxCountdown::Of(left);
    return Engine::Format("{0}h {1:D2}m", c.hours, c.minutes);
}

// Draws at once, so a slot switched on again does not show its old state until the next tick.
void RewardBox::OnEnable() {
    UpdateTick();
}

void RewardBox::Start() {
    UpdateTick();
}

// The time beyond tickTime is dropped, so ticks may drift a little. The countdown does not suffer,
// because SetTimer works it out anew from the end time instead of counting down.
void RewardBox::Update() {
    elapseTime += world().time.deltaTime;
    if (elapseTime < tickTime) return;
    elapseTime = 0;
    UpdateTick();
}

void RewardBox::SetActive(Engine::Ref<Engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

// The open group and the running group have their own picture of the same box; setting both keeps
// them alike whichever group is on.
void RewardBox::SetPictures(const std::string& sprite) {
    for (auto& image : rewardBoxImageList)
        if (image) image->sprite = sprite;
}

void RewardBox::UpdateTick() {
    PlayerData& p = Mirror();
    // A negative value marks a slot not bought yet. It is tested before the state is read, because
    // such a slot shows its price and nothing else.
    const int purchase = p.GetPurchaseRewardBox(RewardBoxIndex);
    if (purchase < 0) {
        SetNeedPurchase(p.GetPurchaseRewardBoxCoast(RewardBoxIndex));
        return;
    }
    const std::string state = p.GetRewardBox(RewardBoxIndex);
    const auto kind = BoxState::KindOf(state);
    // Any string other than the three state words is taken to be the running box's end time, and
    // SetTimer parses it as such.
    const bool isTime =
        state != BoxState::NONE && state != BoxState::UNLOCK && state != BoxState::OPEN;
    const size_t i = static_cast<size_t>(RewardBoxIndex);
    const std::string addTime =
        i < p.listRewardBoxAddtime.size() ? p.listRewardBoxAddtime[i] : "none";
    // Filled once per running box: the empty rewardBoxAddTime is the sign that it is still to do.
    // A start time that cannot be parsed leaves it empty, so the next refresh tries again. The
    // total minutes come from the account's list, or from the type's table entry when the list
    // gives less than 1.
    if (isTime && rewardBoxAddTime.empty() && addTime != BoxState::NONE) {
        if (auto t = ServerTime::Parse(addTime)) rewardBoxAddTime = ServerTime::Format(*t);
        totalRewardMin = i < p.listRewardBoxTotalMin.size() ? p.listRewardBoxTotalMin[i] : 0;
        // The type of the previous refresh: a first refresh has none yet.
        if (totalRewardMin < 1)
            if (const TypeLook* look = LookOf(rewardBoxType)) totalRewardMin = look->minutes;
    } else if (kind == BoxState::Kind::Open && !rewardBoxAddTime.empty()) {
        // Dropping the cached figures when the box is open lets the next box in this slot take its
        // own start time and total.
        discountJewelry = 0;
        totalRewardMin = 0;
        totalRewardJewelry = 0;
        rewardBoxAddTime.clear();
    }
    if (state == BoxState::NONE)
        SetNone();
    else if (state == BoxState::UNLOCK)
        SetLock();
    else if (state == BoxState::OPEN)
        SetOpen();
    else
        SetTimer(state);
    // Without a type list there is nothing to choose a picture by, so the pictures stay as they
    // are.
    if (p.listRewardBoxType.empty()) return;
    // A refresh inside SetTimer (the countdown ran out) has already drawn the slot.
    if (p.GetRewardBox(RewardBoxIndex) != state) return;
    // A waiting box shows the waiting picture whatever its type, and SetRewardBoxImage is skipped.
    if (state == BoxState::UNLOCK) {
        SetPictures(BoxSprite(kWaitingSprite));
        return;
    }
    SetRewardBoxImage();
}

// Takes over the type's name, full price and picture: type 3 gives "GOLD BOX", 36 and picture
// entry 2. A type outside 1 to 4 is stored, but the name, price and picture of before remain.
void RewardBox::SetRewardBoxImage() {
    PlayerData& p = Mirror();
    const size_t i = static_cast<size_t>(RewardBoxIndex);
    if (i >= p.listRewardBoxType.size()) return;
    rewardBoxType = p.listRewardBoxType[i];
    const TypeLook* look = LookOf(rewardBoxType);
    if (!look) return;
    rewardBoxName = look->name;
    rewardJewelry = look->jewelry;
    SetPictures(BoxSprite(rewardBoxType - 1));
}

// The purchase panel is a child of the empty-slot object, so both must be on for the price to be
// seen; the "EMPTY" label goes off because it shares that parent.
void RewardBox::SetNeedPurchase(int jewelry) {
    SetActive(emptyLabel_, false);
    SetActive(gameObjectNone, true);
    SetActive(gameObjectPurchase, true);
    SetActive(gameObjectOpen, false);
    SetActive(gameObjectBox, false);
    if (textPurchaseJewelry) textPurchaseJewelry->text = std::to_string(jewelry);
}

// Switches the purchase panel off explicitly, since the parent it shares with the "EMPTY" label
// stays on.
void RewardBox::SetNone() {
    SetActive(emptyLabel_, true);
    SetActive(gameObjectNone, true);
    SetActive(gameObjectPurchase, false);
    SetActive(gameObjectOpen, false);
    SetActive(gameObjectBox, false);
    SetActive(gameObjectAdVidoeButton, false);
    rewardBoxType = 0;
}

// The unlock, timer and ad buttons sit in the same group, so turning the group on is not enough:
// the two that belong to a running box must be switched off.
void RewardBox::SetLock() {
    SetActive(gameObjectNone, false);
    SetActive(gameObjectOpen, false);
    SetActive(gameObjectBox, true);
    SetActive(gameObjectUnlockButton, true);
    SetActive(gameObjectTimerButton, false);
    SetActive(gameObjectAdVidoeButton, false);
}

void RewardBox::SetOpen() {
    SetActive(gameObjectNone, false);
    SetActive(gameObjectOpen, true);
    SetActive(gameObjectBox, false);
    SetActive(gameObjectUnlockButton, false);
    SetActive(gameObjectTimerButton, false);
    SetActive(gameObjectAdVidoeButton, false);
}

// Measures the time left from the stored end time to the account's clock, p.GetDateTime(), not
// from frame time.
void RewardBox::SetTimer(const std::string& strRewardBox) {
    SetActive(gameObjectNone, false);
    SetActive(gameObjectOpen, false);
    SetActive(gameObjectBox, true);
    SetActive(gameObjectUnlockButton, false);
    SetActive(gameObjectTimerButton, true);
    SetActive(gameObjectAdVidoeButton, true);
    PlayerData& p = Mirror();
    const auto end = ServerTime::Parse(strRewardBox);
    // An unreadable end counts as run out, as the back-end counts it.
    const auto left =
        end ? std::chrono::duration_cast<std::chrono::milliseconds>(*end - p.GetDateTime())
            : std::chrono::milliseconds(0);
    // The state is changed before the nested UpdateTick so that it takes the SetOpen path; with
    // the old end time it would come straight back here. The return keeps the price and countdown
    // from being written for a box that has finished.
    if (left.count() <= 0) {
        p.SetRewardBox(RewardBoxIndex, std::string(BoxState::OPEN));
        UpdateTick();
        return;
    }
    // One gem comes off for each full ten minutes waited, counted against whole minutes left. A
    // silver box with a total of 180 and 95.5 minutes left counts 95: (180 − 95) / 10 is 8, and
    // the price falls from 18 to 10.
    const int wholeMinutes = static_cast<int>(left.count() / 60000);
    discountJewelry = (totalRewardMin - wholeMinutes) / 10;
    totalRewardJewelry = rewardJewelry - discountJewelry;
    if (textTimerJewelry) textTimerJewelry->text = std::to_string(totalRewardJewelry);
    if (textTimerHour) textTimerHour->text = TimerText(left);
    SetTimerText();
}

void RewardBox::SetTimerText() {
    // The count picks the next cut and is held within the three entries: 0 writes "60", 1 writes
    // "90", 2 or more writes "120", and a negative count is read as 0.
    const int n = std::min(Mirror().GetRewardAdTimerCount(RewardBoxIndex), 2);
    if (!substractTimeText) {
        world().log.Error("substractTimeText Null");
        return;
    }
    substractTimeText->text = Engine::Format(Vantor::UI::UIPopup::UIText("RWARD_AD_TIME"),
                                             timers[static_cast<size_t>(std::max(n, 0))]);
}

// ---- taps ----

namespace {
// The reply can come after the slot is gone, so the callback holds a Ref and drops the reply when
// Get gives null.
PlayerData::ReplyCallback Reply(RewardBox& box) {
    Engine::Ref<RewardBox> self(&box);
    return [self](const Services::CloudFunctionResult& r) {
        if (RewardBox* b = self.Get()) b->OnCompleteRewardBox(r);
    };
}
}  // namespace

// Changes nothing on screen itself; the slot is redrawn when the reply arrives or at the next
// tick.
void RewardBox::OnUnlockButtonClick() {
    Mirror().UnlockRewardBox(RewardBoxIndex, Reply(*this));
}

void RewardBox::OnUnlockButtonClickForce() {
    OnUnlockButtonClick();
}

// Opens the popup for this slot; the request to pay is made separately, in TimeClearRewardBox.
void RewardBox::OnTimerButtonClick() {
    if (uITimeClearOpenPopup) uITimeClearOpenPopup->Show(RewardBoxIndex, this);
}

// Sends the discount, not the price. It is the figure of the last SetTimer, so it matches the
// price last written on the button.
void RewardBox::TimeClearRewardBox() {
    world().log.Info("discountJewelry: " + std::to_string(discountJewelry));
    Mirror().TimeClearRewardBox_0226(RewardBoxIndex, discountJewelry, Reply(*this));
}

// Redraws without waiting for the reply, to show whatever the mirror has already changed; the
// reply redraws once more.
void RewardBox::OnOpenButtonClick() {
    Mirror().OpenRewardBox(RewardBoxIndex, Reply(*this));
    UpdateTick();
}

// The purchase is requested from the popup's callback, so hiding the popup without confirming buys
// nothing.
void RewardBox::OnPurchaseClick() {
    if (!uIBuyPopup) return;
    Engine::Ref<RewardBox> self(this);
    uIBuyPopup->Show(
        [self] {
            if (RewardBox* b = self.Get()) b->OnPurchaseClickOK();
        },
        true);
}

void RewardBox::OnPurchaseClickOK() {
    Mirror().PurchaseRewardBox(RewardBoxIndex, Reply(*this));
    UpdateTick();
}

void RewardBox::OnShowAdVideo() {
    Engine::Ref<RewardBox> self(this);
    IronSourceManager::Instance()->ShowReward([self] {
        if (RewardBox* b = self.Get()) b->OnAdVideoComplete(true);
    });
}

// Takes the waiting popup down before asking for the time cut. The argument is not read: the call
// itself stands for a watched ad.
void RewardBox::OnAdVideoComplete(bool) {
    AccountScreens::Of(world()).ShowWaitingPopup(false);
    Engine::Ref<RewardBox> self(this);
    Mirror().SubstractRewardBoxTimer(RewardBoxIndex, [self](int n) {
        if (RewardBox* b = self.Get()) b->OnRewardBoxTimerComplete(n);
    });
}

// The number is the place of the next cut in timers: 1 writes "90". Anything outside 0 to 2 is
// logged and leaves the button's text alone.
void RewardBox::OnRewardBoxTimerComplete(int index) {
    if (index >= 0 && index < 3) {
        if (substractTimeText)
            substractTimeText->text = Engine::Format(Vantor::UI::UIPopup::UIText("RWARD_AD_TIME"),
                                                     timers[static_cast<size_t>(index)]);
        return;
    }
    world().log.Error("index is Error : " + std::to_string(index));
}

// The old error state is reset before the reply is handed over, and the redraw comes last because
// it reads what the reply has changed.
void RewardBox::OnCompleteRewardBox(const Services::CloudFunctionResult& result) {
    PlayerData& p = Mirror();
    p.RewardBoxErrorInit();
    p.OnCompleteRewardBox(result);
    UpdateTick();
    SetTimerText();
}

// ---- the look ----

RewardBox* RewardBox::Create(Engine::World& world, Engine::GameObject* parent, int index,
                             Engine::Vector2 at) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Object(world, "RewardBox", parent, at, {228, 300});
    auto* box = root->AddComponent<RewardBox>();
    box->RewardBoxIndex = index;
    Engine::Ref<RewardBox> self(box);
    // Wraps a member function as a button handler with the Ref test built in, so a new button
    // needs just tap(&RewardBox::...).
    auto tap = [self](void (RewardBox::*action)()) {
        return [self, action] {
            if (RewardBox* b = self.Get()) (b->*action)();
        };
    };

    Engine::GameObject* none = L::Object(world, "None", root, {0, 0}, {228, 300});
    auto* slot = none->AddComponent<Engine::Image>();
    slot->sprite = "panel_card";
    slot->color = {1, 1, 1, 0.55f};
    Engine::Text* empty = L::Label(world, "Empty", none, {0, 0}, {200, 60}, 30);
    empty->text = "EMPTY";
    box->emptyLabel_ = &empty->gameObject();
    box->gameObjectNone = none;

    // A slot still to buy covers the empty slot: what it is and its price.
    Engine::GameObject* purchase = L::Object(world, "Purchase", none, {0, 0}, {228, 300});
    auto* locked = purchase->AddComponent<Engine::Image>();
    locked->sprite = "panel_card";
    locked->color = {0.86f, 0.88f, 0.92f, 1};
    Engine::Text* slotName = L::Label(world, "Slot", purchase, {0, 60}, {200, 90}, 28);
    slotName->text = Vantor::UI::UIPopup::UIText("WIN_REWARD_SLOT");
    // One line in every language: a word broken over two reads as two.
    int slotNameSize = 0;
    // slotNameSize starts at 0 and is a local that is dropped afterwards: the fitting is done
    // once, here.
    Vantor::UI::LabelFit::OneLine(*slotName, slotNameSize);
    Engine::GameObject* buy = L::Button(world, "Buy", purchase, {0, -70}, {196, 120}, "btn_warning",
                                        tap(&RewardBox::OnPurchaseClick));
    L::Picture(world, "Gem", buy, {-50, 0}, {56, 56}, "Jewelry");
    // The price uses the button's own "Text" child, so the child's name is part of what this code
    // relies on.
    box->textPurchaseJewelry = buy->Find("Text")->GetComponent<Engine::Text>();
    // The price stands beside the gem, not under it.
    auto* priceBox = box->textPurchaseJewelry->GetComponent<Engine::RectTransform>();
    priceBox->SetAnchoredPosition({30, 0});
    priceBox->SetSizeDelta({120, 120});
    box->gameObjectPurchase = purchase;

    Engine::GameObject* open = L::Object(world, "Open", root, {0, 0}, {228, 300});
    open->AddComponent<Engine::Image>()->sprite = "panel_card";
    // The picture starts without a sprite; SetPictures fills it through rewardBoxImageList,
    // together with the one in the running group.
    box->rewardBoxImageList.emplace_back(L::Picture(world, "Box", open, {0, 40}, {180, 180}, ""));
    L::Button(world, "OpenButton", open, {0, -95}, {196, 96}, "btn_confirm",
              tap(&RewardBox::OnOpenButtonClick), Vantor::UI::UIPopup::UIText("BTN_OPEN"));
    box->gameObjectOpen = open;

    Engine::GameObject* running = L::Object(world, "BoxGroup", root, {0, 0}, {228, 300});
    running->AddComponent<Engine::Image>()->sprite = "panel_card";
    box->rewardBoxImageList.emplace_back(
        L::Picture(world, "Box", running, {0, 28}, {120, 120}, ""));
    box->gameObjectUnlockButton =
        L::Button(world, "UnlockButton", running, {0, -95}, {196, 96}, "btn_primary",
                  tap(&RewardBox::OnUnlockButtonClick), Vantor::UI::UIPopup::UIText("BTN_UNLOCK"));
    Engine::GameObject* timer = L::Button(world, "TimerButton", running, {0, -85}, {212, 120},
                                          "panel_dark", tap(&RewardBox::OnTimerButtonClick));
    // The button's own caption is hidden because the countdown and the price have labels of their
    // own on it.
    timer->Find("Text")->SetActive(false);
    box->textTimerHour =
        L::Label(world, "Timer", timer, {0, 32}, {200, 56}, 40, Engine::Color::white());
    box->textTimerHour->fontStyle = Engine::Text::FontStyle::Bold;
    L::Picture(world, "Gem", timer, {-36, -28}, {44, 44}, "Jewelry");
    box->textTimerJewelry = L::Label(world, "Price", timer, {30, -28}, {100, 50}, 38, L::Gem);
    box->gameObjectTimerButton = timer;
    Engine::GameObject* ad = L::Button(world, "AdButton", running, {0, 118}, {196, 64},
                                       "btn_confirm", tap(&RewardBox::OnShowAdVideo));
    box->substractTimeText = ad->Find("Text")->GetComponent<Engine::Text>();
    box->substractTimeText->fontSize = 24;
    box->gameObjectAdVidoeButton = ad;
    box->gameObjectBox = running;
    // uITimeClearOpenPopup and uIBuyPopup are left for the caller to set; until then, taps on the
    // timer and on the price do nothing.
    return box;
}
