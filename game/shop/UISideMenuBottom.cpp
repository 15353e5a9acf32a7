/*
 * Runs the bottom tab bar, which displays one tab's screen at a time and slides to another on a
 * button press or a sideways swipe. Both ways slide the old and the new screen for
 * screenTransitionSpeed seconds, move displayedIndex, and then have DoDisposeScreen park the other
 * screens at the sides and switch their canvases off. Pointer events reach the swipe methods
 * through OnPointer while the bar is enabled. Setup must come first, since it activates the
 * screens and opens the home tab.
 */
#include "game/shop/UISideMenuBottom.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Tweens.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/shop/UIHome.h"
#include "game/shop/UILeaderboard.h"
#include "game/shop/UIMatch.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"

namespace Vantor::UI {

namespace {

float Width(UIBase* screen) {
    Engine::RectTransform* rt = screen ? screen->RectTr() : nullptr;
    return rt ? rt->width() : 0.f;
}

float PosX(UIBase* screen) {
    Engine::RectTransform* rt = screen ? screen->RectTr() : nullptr;
    return rt ? rt->anchoredPosition().x : 0.f;
}

void SetPosX(UIBase* screen, float x) {
    if (Engine::RectTransform* rt = screen ? screen->RectTr() : nullptr)
        rt->SetAnchoredPositionX(x);
}

void SlideX(UIBase* screen, float x, float duration) {
    if (Engine::RectTransform* rt = screen ? screen->RectTr() : nullptr)
        Engine::Tweens::AnchorPosX(*rt, x, duration);
}

}  // namespace

void UISideMenuBottom::Initialize() {
    UIBase::Initialize();
    if (auto* im = InterfaceManager::InstanceOrNull()) {
        // The event may outlive the bar, so the handler holds a Ref and tests it before use.
        Engine::Ref<UISideMenuBottom> self(this);
        im->onEscapeEvents.Add([self] {
            if (self) self->DoReturnScreen();
        });
    }
    auto* setting = GameSetting::InstanceOrNull();
    if (setting && setting->IsLogined()) Setup();
}

void UISideMenuBottom::Setup() {
    // Raised on every call, while the steps after the isInit test run once.
    onLoadPlayFabComplete.Invoke();
    if (isInit) return;
    isInit = true;
    SetBadge(false);
    for (BottomButtonGroup& group : btnGroupList) {
        if (!group.screenCanvas || !group.screen) continue;
        // The screens become active with their canvases off, so a later switch has just a canvas
        // to turn on.
        group.screen->gameObject().SetActive(true);
        group.screenCanvas->SetEnabled(false);
    }
    OnHomeButtonClickForce();
}

// Until the reward state has been read, the marker keeps its present look.
void UISideMenuBottom::UpdateShopVideoMarker() {
    PlayerData* player = PlayerData::InstanceOrNull();
    if (dailyShopPopup && player && player->isReadDataShopVideoReward)
        dailyShopPopup->SetActive(!player->isShopReward);
}

// The marker should be the opposite of isShopReward, so equal values mean that one of them is
// stale: both true, for instance, is a marker still showing although isShopReward is set.
void UISideMenuBottom::OnEnable() {
    // A marker that disagrees with the state read: the state is asked for again.
    if (PlayerData* player = PlayerData::InstanceOrNull())
        if (dailyShopPopup && player->isReadDataShopVideoReward &&
            dailyShopPopup->activeInHierarchy() == player->isShopReward)
            player->ShopVideoReward();
    Engine::Ref<UISideMenuBottom> self(this);
    // The handle is kept so that OnDisable can remove this very listener.
    pointerSubscription_ = world().GetSystem<Engine::Input>().pointerChanged.Add(
        [self](const Engine::PointerInput& p) {
            if (self) self->OnPointer(p);
        });
}

void UISideMenuBottom::OnDisable() {
    world().GetSystem<Engine::Input>().pointerChanged.Remove(pointerSubscription_);
    pointerSubscription_ = 0;
    // A disabled bar does not hear a held finger lift. If its id stayed here, OnPointer would
    // ignore the next finger down.
    activePointer_ = -1;
}

// The first finger down drives the swipe; others are ignored until it lifts.
void UISideMenuBottom::OnPointer(const Engine::PointerInput& p) {
    using Kind = Engine::PointerInput::Kind;
    if (p.kind == Kind::Down) {
        if (activePointer_ >= 0) return;
        activePointer_ = p.id;
        OnInputDown(p.position);
    } else if (p.id == activePointer_) {
        if (p.kind == Kind::Move) {
            OnInputMoved(p.position);
        } else {
            activePointer_ = -1;
            OnInputEnd();
        }
    }
}

void UISideMenuBottom::OnHomeButtonClickForce() {
    ShowButton(HomeIndex, true);
    if (auto* im = InterfaceManager::InstanceOrNull())
        if (auto* home = im->GetUIComponent<UIHome>("home")) home->SetHideChildeScreen();
    UpdateShopVideoMarker();
    onTabButton.Invoke(HomeIndex);
}

void UISideMenuBottom::OnBagButtonClick() {
    ShowButton(BagIndex, true);
    UpdateShopVideoMarker();
    onTabButton.Invoke(BagIndex);
}

void UISideMenuBottom::OnShopButtonClick() {
    ShowButton(ShopIndex, true);
    // In the shop the video card itself shows the reward.
    PlayerData* player = PlayerData::InstanceOrNull();
    if (dailyShopPopup && player && player->isReadDataShopVideoReward)
        dailyShopPopup->SetActive(false);
    onTabButton.Invoke(ShopIndex);
}

void UISideMenuBottom::OnLeaderboardButtonClick() {
    ShowButton(LeaderboardIndex, true);
    // The grade board is read afresh each time the tab is chosen.
    if (auto* board = dynamic_cast<UILeaderboard*>(ScreenAt(LeaderboardIndex))) {
        board->LeaderboardTop.reset();
        board->LeaderboardAroundPlayer.reset();
        board->GetLeaderboardGrade();
        board->GetLeaderboardAroundPlayerGrade();
    }
    UpdateShopVideoMarker();
    onTabButton.Invoke(LeaderboardIndex);
}

UIBase* UISideMenuBottom::ScreenAt(int index) const {
    return Exists(index) ? btnGroupList[index].screen.Get() : nullptr;
}

// Buttons pass isSwitch as true, and DoSwitchScreen then slides the screens and moves
// displayedIndex; a swipe passes false because OnSwitchingScreen does both itself. The old tab's
// canvas stays on here so that it can be seen sliding out, and the tidy turns it off later.
void UISideMenuBottom::ShowButton(int index, bool isSwitch) {
    if (!Exists(index)) return;
    btnGroupList[index].SetEnable(true);
    if (index != displayedIndex) {
        if (Exists(displayedIndex)) btnGroupList[displayedIndex].SetEnable(false);
        if (btnGroupList[index].screen) {
            SetEnableCanvas(index, true);
            if (isSwitch) DoSwitchScreen(index);
        }
    }
    // After a button switch this is the new tab already; a swipe still reads the old one.
    if (displayedIndex == BagIndex) SetBadge(false);
}

void UISideMenuBottom::DoSwitchScreen(int index) {
    UIBase* target = ScreenAt(index);
    if (!target || !target->RectTr()) return;
    // Read before the slide begins to change it. DoDisposeScreen parks each screen on the side of
    // its index, so the sign tells where the target comes from: with screens 1080 wide, a target
    // at 1080 sends the old screen to -1080, and one at -1080 sends it to 1080.
    float noted = PosX(target);
    SlideX(target, 0, screenTransitionSpeed);
    UIBase* shown = ScreenAt(displayedIndex);
    // With no screen displayed yet there is nothing to push out, so just the index moves.
    if (!shown) {
        displayedIndex = index;
        return;
    }
    float away = noted >= 0 ? -1.f : 1.f;
    SlideX(shown, away * Width(shown), screenTransitionSpeed);
    displayedIndex = index;
    StartTidy();
}

void UISideMenuBottom::StartTidy() {
    Engine::Ref<UISideMenuBottom> self(this);
    float wait = screenTransitionSpeed;
    // The bar and the wait are passed as arguments because a coroutine keeps its own copies of its
    // parameters, whereas captures would die with this temporary lambda. The bar may be gone after
    // the wait, hence the test.
    StartCoroutine([](Engine::Ref<UISideMenuBottom> bar, float seconds) -> Engine::Routine {
        co_await Engine::WaitForSeconds{seconds};
        if (bar) bar->DoDisposeScreen();
    }(self, wait));
}

// Works from displayedIndex as it stands when the wait ends, not when it began. Lower tabs go to
// minus their width and higher ones to plus their width: with tab 2 displayed, tab 1 is parked on
// the left and tab 3 on the right. DoSwitchScreen relies on these signs.
void UISideMenuBottom::DoDisposeScreen() {
    for (int i = 0; i < static_cast<int>(btnGroupList.size()); ++i) {
        UIBase* screen = btnGroupList[i].screen.Get();
        if (!screen) continue;
        if (i == displayedIndex) {
            screen->UpdateScreen(true);
            continue;
        }
        screen->UpdateScreen(false);
        SetPosX(screen, i < displayedIndex ? -Width(screen) : Width(screen));
    }
    SetSwitchCanvasComponent(displayedIndex);
}

void UISideMenuBottom::SetSwitchCanvasComponent(int index) {
    // A tab without a canvas leaves the others as they are, instead of turning them all off.
    if (!Exists(index) || !btnGroupList[index].screenCanvas) return;
    for (int i = 0; i < static_cast<int>(btnGroupList.size()); ++i)
        if (btnGroupList[i].screenCanvas) btnGroupList[i].screenCanvas->SetEnabled(i == index);
}

// Notes where the finger, the screen and its neighbours start. OnInputMoved adds the whole travel
// since this point, not the step since the last move.
void UISideMenuBottom::OnInputDown(Engine::Vector2 position) {
    swipeTime = Engine::Time::realtimeSinceStartup();
    startPosX = position.x;
    startPosY = position.y;
    UIBase* shown = ScreenAt(displayedIndex);
    if (!shown) return;
    startScreenPosX = PosX(shown);
    if (UIBase* left = ScreenAt(displayedIndex - 1)) sideScreenWidthList[0] = Width(left);
    if (UIBase* right = ScreenAt(displayedIndex + 1)) sideScreenWidthList[1] = Width(right);
}

bool UISideMenuBottom::IsSwipe(Engine::Vector2 position) {
    // Once begun, a swipe lasts until the finger lifts, even if it leaves the vertical band or
    // crosses something that would have blocked its start.
    if (isSwipe) return true;
    if (Engine::EventSystem* events = Engine::EventSystem::Current(world()))
        for (const Engine::RaycastResult& hit : events->RaycastAll(position))
            if (hit.tag == "Ignore Raycaster") return false;
    for (const auto& scroll : listScrollRect)
        if (scroll && scroll->IsScrolling()) return false;
    return std::fabs(position.x - startPosX) >= swipeDistance &&
           std::fabs(position.y - startPosY) <= swipeBand;
}

void UISideMenuBottom::OnInputMoved(Engine::Vector2 position) {
    if (!IsSwipe(position)) return;
    isSwipe = true;
    if (isEnableScrollRect) SetEnableScrollRect(false);
    float dx = position.x - startPosX;
    int dir = dx >= 0 ? 1 : -1;
    int count = static_cast<int>(btnGroupList.size());
    // Nothing moves past the bag on the left or past the last tab on the right.
    if ((dir == 1 && displayedIndex == BagIndex) || (dir == -1 && displayedIndex >= count - 1))
        return;
    // A finger moving right uncovers the tab on the left, hence the minus. From tab 2 at 0, with
    // dx = 120 and screens 1080 wide, the neighbour is tab 1, the shown screen moves to 120, the
    // left one to -960 and the right one to 1200.
    int neighbour = displayedIndex - dir;
    if (Exists(neighbour) && btnGroupList[neighbour].screenCanvas &&
        !btnGroupList[neighbour].screenCanvas->enabled())
        SetEnableCanvas(neighbour, true);
    if (UIBase* shown = ScreenAt(displayedIndex)) SetPosX(shown, startScreenPosX + dx);
    if (UIBase* left = ScreenAt(displayedIndex - 1))
        SetPosX(left, startScreenPosX - sideScreenWidthList[0] + dx);
    if (UIBase* right = ScreenAt(displayedIndex + 1))
        SetPosX(right, startScreenPosX + sideScreenWidthList[1] + dx);
}

void UISideMenuBottom::OnInputEnd() {
    if (!isSwipe) return;
    isSwipe = false;
    float screenPosX = PosX(ScreenAt(displayedIndex));
    // The screen's own offset decides, not the finger's; an offset of exactly switchingPosition
    // still slides back.
    if (std::fabs(screenPosX) > switchingPosition)
        OnSwitchingScreen(screenPosX);
    else
        OnReturnToScreenPosition(screenPosX);
    SetEnableScrollRect(true);
}

void UISideMenuBottom::OnSwitchingScreen(float screenPosX) {
    int target = screenPosX >= 0 ? displayedIndex - 1 : displayedIndex + 1;
    if (!Exists(target)) return OnReturnToScreenPosition(screenPosX);
    UIBase* next = ScreenAt(target);
    if (!next) return;
    // ShowButton and the slide of the old screen both need displayedIndex to name the old tab, so
    // it changes after them.
    ShowButton(target, false);
    SlideX(next, 0, screenTransitionSpeed);
    if (UIBase* shown = ScreenAt(displayedIndex))
        SlideX(shown, displayedIndex < target ? -Width(shown) : Width(shown),
               screenTransitionSpeed);
    displayedIndex = target;
    StartTidy();
}

// Also sends back the neighbour that the drag pulled in: the left one for a positive offset,
// otherwise the right one. The tidy then turns that neighbour's canvas off again and refreshes the
// displayed screen.
void UISideMenuBottom::OnReturnToScreenPosition(float screenPosX) {
    UIBase* shown = ScreenAt(displayedIndex);
    if (!shown) return;
    SlideX(shown, 0, screenTransitionSpeed);
    int k = screenPosX > 0 ? displayedIndex - 1 : displayedIndex + 1;
    if (!Exists(k)) return;
    if (UIBase* other = ScreenAt(k))
        SlideX(other, k < displayedIndex ? -Width(other) : Width(other), screenTransitionSpeed);
    StartTidy();
}

// The first case that fits wins: nothing happens while a GameManager exists, an open match screen
// handles its own way back, the home tab without its map scroll asks about quitting, and otherwise
// the home tab opens.
void UISideMenuBottom::DoReturnScreen() {
    if (GameManager::Instance()) return;
    if (uiMatch && uiMatch->gameObject().activeSelf()) {
        uiMatch->OnBackButtonClick();
        return;
    }
    auto* im = InterfaceManager::InstanceOrNull();
    UIHome* home = im ? im->GetUIComponent<UIHome>() : nullptr;
    if (displayedIndex == HomeIndex && home && !home->IsDisplayedMapScroll()) {
        // home was obtained through im, so im cannot be null here.
        auto* notice = im->GetPopupComponent<NoticePopup>();
        if (!notice) return;
        auto* language = LanguageManager::InstanceOrNull();
        notice->Show(
            language ? language->GetPopupText("POPUP_GAME_QUIT") : std::string(),
            [] { GameSetting::ApplicationQuit(); }, true, {}, true);
        return;
    }
    OnHomeButtonClickForce();
}

void UISideMenuBottom::UpdateBadge() {
    // ShowButton cleared the badge when the bag was opened by its button, and it must not return
    // while the bag is displayed.
    if (displayedIndex == BagIndex) return;
    auto* archive = InventoryArchive::InstanceOrNull();
    SetBadge(archive && archive->GetBadgeCount() > 0);
}

void UISideMenuBottom::SetBadge(bool isActive) {
    if (bagBadge) bagBadge->SetActive(isActive);
}

void UISideMenuBottom::ShowAchievementBadge() {
    if (achievNewBadge) achievNewBadge->SetActive(true);
}

void UISideMenuBottom::SetEnableHomeCanvas(bool isEnable) {
    SetEnableCanvas(HomeIndex, isEnable);
}

void UISideMenuBottom::SetEnableCurrentCanvas(bool isEnable) {
    SetEnableCanvas(displayedIndex, isEnable);
}

void UISideMenuBottom::SetEnableCanvas(int index, bool isEnable) {
    if (Exists(index) && btnGroupList[index].screenCanvas)
        btnGroupList[index].screenCanvas->SetEnabled(isEnable);
}

// The lists are stopped for either value. The flag lets OnInputMoved do this once per swipe
// instead of on every move.
void UISideMenuBottom::SetEnableScrollRect(bool value) {
    isEnableScrollRect = value;
    for (const auto& scroll : listScrollRect)
        if (scroll) scroll->StopMovement();
}

// Also false when the displayed tab has no canvas.
bool UISideMenuBottom::IsCurrentCanvasEnabled() const {
    return Exists(displayedIndex) && btnGroupList[displayedIndex].screenCanvas &&
           btnGroupList[displayedIndex].screenCanvas->enabled();
}

// A group without a screen has no id to compare and is skipped. The group's canvas reference and
// the new screen's position are left as they are.
void UISideMenuBottom::SetScreen(const std::string& id, UIBase* uIBase) {
    for (BottomButtonGroup& group : btnGroupList)
        if (group.screen && group.screen->id == id) group.screen = uIBase;
}

}  // namespace Vantor::UI
