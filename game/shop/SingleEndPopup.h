#pragma once
#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class RectTransform;
class World;
}  // namespace Engine

namespace Vantor::UI {

// The end of the warm-up challenge: the coins won count up from 0 in updateDurtaion
// seconds and then punch; restart, exit, or restart after a rewarded video (gone once the
// plays in a row are used up).
class SingleEndPopup : public UIPopup {
public:
    Engine::Ref<Engine::RectTransform> exitButtonRectTr;
    Engine::Ref<Engine::GameObject> showAdButtonObj;
    Engine::Ref<Engine::RectTransform> coinValueRectTr;
    bool isUpdateRewardCoin = false;
    float updateDurtaion = 1;
    float updateRewardElapedTime = 0;
    float startCoin = 0;
    float targetCoin = 0;

    // The popup, hidden, under `parent`.
    static SingleEndPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void SetActive(int coin, bool isHideAdButton);
    void Update() override;

    void OnRestartButtonClick();
    void OnExitButtonClick();
    void OnADButtonClick();
    void OnShowVideoADComplete(bool success);
};

}  // namespace Vantor::UI
