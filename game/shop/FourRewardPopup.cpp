/*
 * Builds and drives a popup that holds one page per reward slot and shows just the page of the box
 * it was asked for. Show reads the slot's state string from PlayerData: the BoxState words are
 * compared first, and a string that is none of them goes to ShowTimer, which parses it as the time
 * the box finishes. The RewardBox given to Show is remembered by slot, so OnClickOpenNow can find
 * it again and choose an action from the state at that moment. SetupSlots has to run before a
 * timer text is first overwritten, because that text starts out as the format string.
 */
#include "game/shop/FourRewardPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/BoxState.h"
#include "game/account/PlayerData.h"
#include "game/account/ServerTime.h"
#include "game/shop/BoxCountdown.h"
#include "game/shop/RewardBox.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

FourRewardPopup* FourRewardPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    using L = ShopLayout;
    Engine::GameObject* root = MessageBoxLayout::Root(world, "FourRewardPopup", parent);
    auto* popup = root->AddComponent<FourRewardPopup>();
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    Engine::Ref<FourRewardPopup> self(popup);
    for (int i = 0; i < PlayerData::RewardBoxMax; ++i) {
        FourRewardUI ui;
        Engine::GameObject* slot = L::Fill(world, "Slot", panel);
        ui.gameObject = slot;
        ui.boxName = L::Label(world, "Name", slot, {0, 280}, {800, 80}, 56);
        ui.boxName->fontStyle = Engine::Text::FontStyle::Bold;
        ui.boxType = L::Picture(world, "Box", slot, {0, 100}, {260, 260}, "box_common");
        Engine::GameObject* timer = L::Object(world, "Timer", slot, {0, -70}, {800, 70});
        ui.textTimer = L::Label(world, "Time", timer, {0, 0}, {800, 70}, 48);
        // This text doubles as a format string: SetupSlots copies it before ShowTimer puts a real
        // time over it.
        ui.textTimer->text = "{0}h {1}m";
        ui.timer = timer;
        ui.notice = &L::Label(world, "Notice", slot, {0, -70}, {800, 70}, 40)->gameObject();
        ui.notice->GetComponent<Engine::Text>()->text = UIPopup::UIText("BTN_UNLOCK");
        Engine::Text* caption = nullptr;
        // The slot number is captured by value, so each page's button keeps its own index after
        // the loop has moved on.
        ui.buttonOpenNow = L::Button(
            world, "OpenNow", slot, {0, -230}, {420, 130}, "btn_confirm",
            [self, i] {
                if (FourRewardPopup* p = self.Get()) p->OnClickOpenNow(i);
            },
            UIPopup::UIText("BTN_OPEN_NOW"), &caption);
        caption->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({-50, 0});
        L::Picture(world, "Gem", ui.buttonOpenNow.Get(), {110, 0}, {56, 56}, "Jewelry");
        ui.textJewelry = L::Label(world, "Price", ui.buttonOpenNow.Get(), {170, 0}, {90, 60}, 44,
                                  Engine::Color::white());
        popup->listFourRewardUIs.push_back(ui);
    }
    L::Button(world, "Close", panel, {400, 320}, {96, 96}, "btn_close", [self] {
        if (FourRewardPopup* p = self.Get()) p->Hide(false);
    });
    root->SetActive(false);
    return popup;
}

void FourRewardPopup::Start() {
    SetupSlots();
}

// Called from Start and again from Show, since Show may come before Start on an object that was
// built inactive. The check on the first line lets the copying happen once; a second pass would
// take an already formatted time such as "2h 05m" as the format.
void FourRewardPopup::SetupSlots() {
    if (!listRewardBoxes.empty()) return;
    for (const auto& ui : listFourRewardUIs) {
        listRewardBoxes.emplace_back();
        listTimerStringFormat.push_back(ui.textTimer ? ui.textTimer->text : std::string());
    }
}

void FourRewardPopup::Show(int index, RewardBox* rewardBox) {
    SetupSlots();
    // A bad index or a null box leaves the popup as it was, and it is not opened.
    if (index < 0 || static_cast<size_t>(index) >= listFourRewardUIs.size() || !rewardBox) return;
    const size_t i = static_cast<size_t>(index);
    FourRewardUI& ui = listFourRewardUIs[i];
    if (ui.boxName) ui.boxName->text = rewardBox->rewardBoxName;
    // Box types count from 1 but BoxSprite is asked from 0: type 3 asks for 2, and types 0 and 1
    // both ask for 0.
    if (ui.boxType)
        ui.boxType->sprite =
            RewardBox::BoxSprite(rewardBox->rewardBoxType > 0 ? rewardBox->rewardBoxType - 1 : 0);
    const std::string state = PlayerData::Instance()->GetRewardBox(index);
    if (state == BoxState::UNLOCK) {
        if (ui.timer) ui.timer->SetActive(false);
        if (ui.notice) ui.notice->SetActive(true);
    } else if (state != BoxState::NONE && state != BoxState::OPEN) {
        ShowTimer(i, state, *rewardBox);
    }
    // The pages fill the same panel and would overlap, so each page but the requested one is
    // switched off.
    for (size_t k = 0; k < listFourRewardUIs.size(); ++k)
        if (auto& g = listFourRewardUIs[k].gameObject) g->SetActive(k == i);
    listRewardBoxes[i] = rewardBox;
    UIPopup::Show(true);
}

void FourRewardPopup::ShowTimer(size_t index, const std::string& state, const RewardBox& box) {
    FourRewardUI& ui = listFourRewardUIs[index];
    if (ui.timer) ui.timer->SetActive(true);
    if (ui.notice) ui.notice->SetActive(false);
    // The state string is the end time itself. If it cannot be parsed, or is not in the future,
    // price and time are not written.
    const auto end = ServerTime::Parse(state);
    if (!end) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *end - PlayerData::Instance()->GetDateTime());
    if (left.count() <= 0) return;
    const BoxCountdown c = BoxCountdown::Of(left);
    if (ui.textJewelry) ui.textJewelry->text = std::to_string(box.totalRewardJewelry);
    // The hours go in as they are and the minutes are padded to two digits: 2 hours and 5 minutes
    // in "{0}h {1}m" give "2h 05m".
    if (ui.textTimer)
        ui.textTimer->text = Engine::Format(listTimerStringFormat[index], c.hours,
                                            Engine::Format("{0:D2}", c.minutes));
}

void FourRewardPopup::OnClickOpenNow(int index) {
    world().log.Info("OnClickOpenNow " + std::to_string(index));
    RewardBox* box = index >= 0 && static_cast<size_t>(index) < listRewardBoxes.size()
                         ? listRewardBoxes[static_cast<size_t>(index)].Get()
                         : nullptr;
    if (box) {
        // The state is read again here, not kept from Show, because a running box may have
        // finished while the popup was open. The popup closes whichever branch is taken, also when
        // no box was remembered for the slot.
        const std::string state = PlayerData::Instance()->GetRewardBox(index);
        if (state == BoxState::UNLOCK)
            box->OnUnlockButtonClickForce();
        else if (state != BoxState::NONE && state != BoxState::OPEN)
            box->TimeClearRewardBox();
    }
    Hide(false);
}

}  // namespace Vantor::UI
