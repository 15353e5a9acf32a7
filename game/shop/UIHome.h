#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/UIBase.h"
#include "game/core/MapUIData.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class GameObject;
class ScrollRect;
class Toggle;
}  // namespace Engine

namespace Vantor::UI {

class CarouselView;
class MapUIView;
class NoticePopup;
class UIPopup;

// The home tab's match entry: the carousel of 1-vs-1 maps and the challenge
// cards, each opened by its button; the lock rule when a card is tapped, the
// rule toggle, the hand-over to the connection manager and to the match-making
// screen, and the remembered last 1-vs-1 map.
class UIHome : public UIBase {
public:
    // How long the 1-vs-1 panel takes to fade before the match screen shows.
    static constexpr float PanelHideSeconds = 0.3f;
    // The row that wraps the remembered start back to the first card.
    static constexpr int LastStartRow = 11;

    Engine::Ref<Engine::Toggle> toggleLongHit, toggleAddUp;
    Engine::Ref<Engine::Canvas> multiMapUICanvas, singleMapUICanvas;
    std::vector<Engine::Ref<MapUIView>> mapUIViews, singleUIViews;
    Engine::Ref<Engine::ScrollRect> mapUIScroller;
    Engine::Ref<CarouselView> multiCarouselView;
    // The 1-vs-1 panel's fade (its hide and show animation).
    Engine::Ref<Engine::CanvasGroup> multiMapGroup;
    Engine::Ref<NoticePopup> notiPoup;
    Engine::Ref<UIPopup> matchRewardPopup;
    Engine::Ref<Engine::GameObject> fbLoginButton, popupParent, megaDealPopup, newBiePopup;
    // The seven-day reward's "new" marker: shown while today's reward is open (by the reward popup).
    Engine::Ref<Engine::GameObject> dailyNew;
    bool isMathced = false;

    void Initialize() override;
    void OnEnable() override;
    void UpdateScreen(bool value) override;

    void OnMapUIUpdate();
    void OnSingleMapUIUpdate();
    void OnUpdateMapLock();
    void UpdateMapLockUI();
    void SetActiveMapUI();
    void SetActiveSingleMapUI();
    void On1vs1(int selectedIndex);
    void OnSingle(int selectedIndex);
    void ShowMatchScreen();
    void OnPlayShowAnim();
    std::optional<SelectedMapInfo> GetSelectedMapInfo(const std::string& name) const;
    bool IsDisplayedMapScroll() const;
    void SetHideChildeScreen();
    void OnMacthRewardButtonClick();
    void InitFBButton();
    void OnClickFacebookLink();
    void ShowLockPopup(int selectedIndex);
    // A mode card's run mode: "LongHit" or "AddOn" sets the rule; the map name of a
    // 1-vs-1 row ("Quick Match", "All In", a course) enters it as its card does.
    void OnRunMode(const std::string& runMode);
    // After a won match, once: the newbie packs not both bought are offered.
    void ShowNewBieOffer();
    // The mega deal button's offer.
    void ShowMegaDealOffer();

    // The carousel's start card from the saved map and the preference "NewMap".
    int StartIndex() const;

private:
    void Notice(const std::string& message);
    bool PassesLock(int selectedIndex);
};

}  // namespace Vantor::UI
