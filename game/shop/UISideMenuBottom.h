#pragma once
#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/UIBase.h"
#include "game/shop/BottomButtonGroup.h"

namespace Engine {
class GameObject;
class ScrollRect;
struct PointerInput;
}  // namespace Engine

namespace Vantor::UI {

class UIMatch;

// The main scene's bottom tab bar: one tab screen shown at a time, switched by
// its buttons or by a horizontal swipe that drags the neighbouring screens
// along; the bag and achievement badges and the shop's video marker; and the
// scene's back action.
class UISideMenuBottom : public UIBase {
public:
    // Horizontal pointer travel (pixels) before a drag becomes a swipe, and how
    // far (anchored units) a released screen must be from rest to switch tabs.
    static constexpr float swipeDistance = 50;
    static constexpr float switchingPosition = 425;
    static constexpr float swipeBand = 20;
    // The positions the game selects.
    static constexpr int BagIndex = 1, HomeIndex = 2, ShopIndex = 3, LeaderboardIndex = 4;

    std::vector<BottomButtonGroup> btnGroupList;
    Engine::Ref<Engine::GameObject> achievNewBadge;
    Engine::Ref<Engine::GameObject> bagBadge;
    Engine::Ref<Engine::GameObject> dailyShopPopup;
    float screenTransitionSpeed = 0.3f;
    std::vector<Engine::Ref<Engine::ScrollRect>> listScrollRect;
    Engine::Ref<UIMatch> uiMatch;
    Engine::Event<> onLoadPlayFabComplete;
    // Raised with the position a tab button selects, after the switch: the tab
    // screens refresh what they show through it (the shop's scroll, the
    // leaderboard's lists).
    Engine::Event<int> onTabButton;

    std::array<float, 2> sideScreenWidthList{};
    int displayedIndex = 0;
    float startScreenPosX = 0;
    float startPosX = 0, startPosY = 0;
    float swipeTime = 0;
    bool isSwipe = false;
    bool isEnableScrollRect = true;
    bool isInit = false;

    void Initialize() override;
    void Setup() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnHomeButtonClick() { OnHomeButtonClickForce(); }
    void OnHomeButtonClickForce();
    void OnBagButtonClick();
    void OnShopButtonClick();
    void OnJewelryButtonClick() { OnShopButtonClick(); }
    void OnCoingButtonClick() { OnShopButtonClick(); }
    void OnLeaderboardButtonClick();

    void ShowButton(int index, bool isSwitch);
    void DoSwitchScreen(int index);
    void DoReturnScreen();

    // The swipe, in screen pixels.
    void OnInputDown(Engine::Vector2 position);
    void OnInputMoved(Engine::Vector2 position);
    void OnInputEnd();
    bool IsSwipe(Engine::Vector2 position);

    // The shop video marker shows while the day's free shop video is still to be
    // taken, once its state has been read; before that it keeps its visibility.
    void UpdateShopVideoMarker();

    void UpdateBadge();
    void SetBadge(bool isActive);
    void ShowAchievementBadge();
    void SetEnableHomeCanvas(bool isEnable);
    void SetEnableCurrentCanvas(bool isEnable);
    void SetEnableCanvas(int index, bool isEnable);
    void SetEnableScrollRect(bool value);
    bool IsCurrentCanvasEnabled() const;
    bool IsBag() const { return displayedIndex == BagIndex; }
    void SetScreen(const std::string& id, UIBase* uIBase);

    // The screen at a position, when it has one.
    UIBase* ScreenAt(int index) const;

private:
    void OnSwitchingScreen(float screenPosX);
    void OnReturnToScreenPosition(float screenPosX);
    void StartTidy();
    void DoDisposeScreen();
    void SetSwitchCanvasComponent(int index);
    void OnPointer(const Engine::PointerInput& input);
    bool Exists(int index) const {
        return index >= 0 && index < static_cast<int>(btnGroupList.size());
    }

    int pointerSubscription_ = 0;
    int activePointer_ = -1;
};

}  // namespace Vantor::UI
