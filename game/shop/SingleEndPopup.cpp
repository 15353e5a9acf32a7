/*
 * Shows the result of a warm-up challenge and counts the won coins up. SetActive prepares the
 * count and opens the popup, and Update advances it by the frame time until the target is written,
 * then clears isUpdateRewardCoin and punches the number once. The restart button and a granted
 * video both restart the single game; exit returns to the main scene.
 */
#include "game/shop/SingleEndPopup.h"

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/MatchScreens.h"
#include "game/shop/ChallengeScreens.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {


SingleEndPopup* SingleEndPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "SingleEndPopup", parent);
    auto* popup = root->AddComponent<SingleEndPopup>();
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    Engine::Text* title = ShopLayout::Label(world, "Title", panel, {0, 250}, {820, 100}, 56);
    title->text = UIPopup::UIText("SHOTOUT_GAMEOVER");
    ShopLayout::Picture(world, "Coin", panel, {-130, 110}, {140, 140}, "Coin");
    // The coin number serves as the popup's message text, so the count in Update is written
    // through SetMessage.
    popup->messageText = ShopLayout::Label(world, "CoinValue", panel, {70, 110}, {300, 120}, 80,
                                           ShopLayout::TextDark);
    popup->coinValueRectTr = popup->messageText->GetComponent<Engine::RectTransform>();
    Engine::Ref<SingleEndPopup> self(popup);
    // Turns a member function into a click handler. Each handler keeps its own copy of the
    // reference and tests it before the call.
    auto on = [self](void (SingleEndPopup::*click)()) {
        return [self, click] {
            if (self) (self.Get()->*click)();
        };
    };
    // Another play above; leaving and the video's play side by side below.
    MessageBoxLayout::Button(world, panel, "Restart", 0, "BTN_TRY_AGAING",
                             on(&SingleEndPopup::OnRestartButtonClick))
        ->SetAnchoredPositionY(MessageBoxLayout::ButtonY + 140);
    popup->exitButtonRectTr = MessageBoxLayout::Button(world, panel, "Exit", -200, "BTN_EXIT",
                                                       on(&SingleEndPopup::OnExitButtonClick));
    Engine::RectTransform* ad = MessageBoxLayout::Button(world, panel, "Video", 200, "REWARDVIDEO_GET",
                                                         on(&SingleEndPopup::OnADButtonClick));
    popup->showAdButtonObj = &ad->gameObject();
    root->SetActive(false);
    return popup;
}

void SingleEndPopup::SetActive(int coin, bool isHideAdButton) {
    // Reset first: a coin count of zero or less then simply stands at "0", and a count left over
    // from an earlier showing does not run on.
    SetMessage("0");
    isUpdateRewardCoin = false;
    if (coin > 0) {
        updateRewardElapedTime = 0;
        startCoin = 0;
        targetCoin = static_cast<float>(coin);
        isUpdateRewardCoin = true;
    }
    Show(true);
    if (showAdButtonObj) showAdButtonObj->SetActive(!isHideAdButton);
    if (isHideAdButton && exitButtonRectTr) {
        // With the video button gone, the exit button slides from its place on the left to the
        // middle in half a second, at its own height.
        const Engine::Vector2 at = exitButtonRectTr->anchoredPosition();
        Engine::Tweens::AnchorPos(*exitButtonRectTr, {0, at.y}, 0.5f);
    }
}

void SingleEndPopup::Update() {
    if (!isUpdateRewardCoin) return;
    updateRewardElapedTime += world().time.deltaTime;
    // The cap at 1 keeps a long last frame from running past the target. For 5 coins, half the
    // duration gives 2.5, shown as 2, and the end gives exactly 5.
    const float t = std::min(updateRewardElapedTime / updateDurtaion, 1.f);
    // Halves go to the even whole number.
    SetMessage(std::to_string(
        static_cast<long long>(std::nearbyint(startCoin + (targetCoin - startCoin) * t))));
    // Tested after the text is written, so the final amount is on screen before the count stops.
    if (updateRewardElapedTime < updateDurtaion) return;
    isUpdateRewardCoin = false;
    if (coinValueRectTr)
        Engine::Tweens::PunchScale(coinValueRectTr->gameObject().transform(), {0.5f, 0.5f, 0.5f},
                                   0.3f, 0, 0);
}

void SingleEndPopup::OnRestartButtonClick() {
    if (GameManager* gm = GameManager::Instance()) gm->OnSingleplayRestart();
    Hide(true);
}

void SingleEndPopup::OnExitButtonClick() {
    if (GameManager* gm = GameManager::Instance()) gm->ReturnToMainScene();
    gameObject().SetActive(false);
}

void SingleEndPopup::OnADButtonClick() {
    // The popup may be gone by the time the video reports back, so the callback tests the
    // reference.
    Engine::Ref<SingleEndPopup> self(this);
    ChallengeScreens::PlayVideo(world(), [self](bool granted) {
        if (self) self->OnShowVideoADComplete(granted);
    });
}

void SingleEndPopup::OnShowVideoADComplete(bool success) {
    // Closed before its reward: the popup stays.
    if (!success) {
        // No game start follows on this path, so the overlay has to be hidden here or it would
        // cover the popup.
        MatchScreens::Of(world()).HideLoading();
        return;
    }
    // The game's start hides the loading overlay.
    if (GameManager* gm = GameManager::Instance()) gm->OnSingleplayRestart();
    Hide(false);
}

}  // namespace Vantor::UI
