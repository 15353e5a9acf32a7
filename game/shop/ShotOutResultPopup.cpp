/*
 * Runs the popup at the end of a box challenge. Setup stores the map name and shows the popup, and
 * Update then picks that map's box time from the player data and rewrites the timer. A new try
 * goes through a rewarded video: only a granted one restarts the game and brings back the
 * interface that Show made transparent.
 */
#include "game/shop/ShotOutResultPopup.h"

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/core/GameManager.h"
#include "game/core/MatchScreens.h"
#include "game/shop/ChallengeScreens.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

ShotOutResultPopup* ShotOutResultPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "ShotOutResultPopup", parent);
    auto* popup = root->AddComponent<ShotOutResultPopup>();
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    popup->messageText = ShopLayout::Label(world, "Title", panel, {0, 250}, {820, 100}, 56);
    popup->messageText->text = UIPopup::UIText("SHOTOUT_GAMEOVER");
    Engine::Text* next = ShopLayout::Label(world, "Next", panel, {0, 110}, {820, 80}, 44,
                                           ShopLayout::TextDark);
    next->text = UIPopup::UIText("SINGLEPLAY_MAPUI_NEXT");
    popup->textTimer = ShopLayout::Label(world, "Timer", panel, {0, 10}, {820, 110}, 72,
                                         ShopLayout::TextDark);
    // The button handlers hold this reference and test it before use, so a click with no popup
    // behind it does nothing.
    Engine::Ref<ShotOutResultPopup> self(popup);
    MessageBoxLayout::Button(world, panel, "Exit", -200, "BTN_EXIT", [self] {
        if (self) self->OnExitButtonClick();
    });
    MessageBoxLayout::Button(world, panel, "TryAgain", 200, "BTN_TRY_AGAING", [self] {
        if (self) self->OnTryAgainButtonClick();
    });
    root->SetActive(false);
    return popup;
}

std::string ShotOutResultPopup::TimerText(std::chrono::milliseconds remaining) {
    // Only a negative time gives the empty text; exactly zero reads "0M 0S".
    if (remaining.count() < 0) return {};
    using namespace std::chrono;
    long long m = duration_cast<minutes>(remaining).count() % 60;
    long long s = duration_cast<seconds>(remaining).count() % 60;
    // With 59,400 ms left, m is 0 and s is cut to 59, then raised to 60, which the next step
    // carries over to "1M 0S". At 61,000 ms m is 1, so nothing is rounded up and the text is "1M
    // 1S".
    if (m == 0 && s > 0) ++s;
    if (s == 60) {
        ++m;
        s = 0;
    }
    return std::to_string(m) + "M " + std::to_string(s) + "S";
}

void ShotOutResultPopup::Setup(const std::string& shotoutMapName) {
    // The name must be set before Show, which calls Update at once and so already chooses the time
    // by it.
    teeName = shotoutMapName;
    Show(true);
}

void ShotOutResultPopup::Show(bool bPlayAnim) {
    if (auto* im = InterfaceManager::Instance()) im->SetGroupAlpha(0);
    UIPopup::Show(bPlayAnim);
    // Fills the timer right away, so the popup does not open with the text of an earlier showing.
    Update();
}

void ShotOutResultPopup::Update() {
    PlayerData* player = PlayerData::InstanceOrNull();
    if (!player || !textTimer) return;
    // A name that matches none of the three maps leaves `end` at the current time, with no wait to
    // count down.
    PlayerData::TimePoint end = player->GetDateTime();
    if (teeName == "MovingBalloon")
        end = player->GetMovingBalloonBoxUpdateTime();
    else if (teeName == "DesertHighway")
        end = player->GetDesertHighwayBoxUpdateTime();
    else if (teeName == "CrossTheRiver")
        end = player->GetCrossingRiverBoxUpdateTime();
    const auto remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - player->GetDateTime());
    // Past the time the text stays as it was.
    if (remaining.count() >= 0) textTimer->text = TimerText(remaining);
}

void ShotOutResultPopup::OnExitButtonClick() {
    if (GameManager* gm = GameManager::Instance()) gm->ReturnToMainScene();
}

void ShotOutResultPopup::OnTryAgainButtonClick() {
    // The video's result arrives through a callback, so the popup is tested again before it is
    // used.
    Engine::Ref<ShotOutResultPopup> self(this);
    ChallengeScreens::PlayVideo(world(), [self](bool granted) {
        if (self) self->OnShowVideoADComplete(granted);
    });
}

void ShotOutResultPopup::OnShowVideoADComplete(bool isSuccess) {
    // The loading overlay goes on both outcomes, hence before the test; a refused video leaves the
    // popup open for another choice.
    MatchScreens::Of(world()).HideLoading();
    if (!isSuccess) return;
    if (auto* im = InterfaceManager::Instance()) im->SetGroupAlpha(1);
    if (GameManager* gm = GameManager::Instance()) gm->OnSingleplayRestart();
    Hide(false);
}

}  // namespace Vantor::UI
