/*
 * Builds the challenge result screens and answers the single-play mode's requests to show them.
 * Build creates the popups and keeps references to two of them; Awake and OnDestroy enter and
 * remove the component as the world's SingleplayScreens. Each Show method returns whether its
 * screen could be shown, so the caller can go on without it.
 */
#include "game/shop/ChallengeScreens.h"

#include "engine/scene/World.h"
#include "game/account/IronSourceManager.h"
#include "game/core/MatchScreens.h"
#include "game/shop/RewardBoxScreen.h"
#include "game/shop/ShotOutResultPopup.h"
#include "game/shop/SingleEndPopup.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor::UI {

namespace {

// The box of every challenge reward.
constexpr int kBronzeBox = 1;

}  // namespace

ChallengeScreens* ChallengeScreens::Build(Engine::World& world, Engine::GameObject* parent) {
    auto* screens = world.CreateGameObject("ChallengeScreens", parent)->AddComponent<ChallengeScreens>();
    // No reference is kept, because ShowRewardBox reaches this screen through the static
    // RewardBoxScreen::Draw.
    RewardBoxScreen::Build(world, parent);
    screens->singleEnd = SingleEndPopup::Build(world, parent);
    screens->shotOutResult = ShotOutResultPopup::Build(world, parent);
    if (auto* im = InterfaceManager::InstanceOrNull()) {
        // The ids are set before registration, so the manager receives popups that already carry
        // their names.
        screens->singleEnd->id = "singleEnd";
        screens->shotOutResult->id = "shotOutResult";
        im->RegisterPopup(screens->singleEnd.Get());
        im->RegisterPopup(screens->shotOutResult.Get());
    }
    return screens;
}

void ChallengeScreens::PlayVideo(Engine::World& world, std::function<void(bool)> done) {
    MatchScreens& screens = MatchScreens::Of(world);
    screens.ShowLoading();
    // The overlay goes up before the request. When the request is accepted this returns with the
    // overlay still up; when it is refused the overlay is taken down before the notice appears.
    if (IronSourceManager::Instance()->isShowReward(std::move(done))) return;
    screens.HideLoading();
    screens.ShowNotice(UIPopup::PopupText("ADVIDEO_NOTLOAD"), nullptr);
}

void ChallengeScreens::Awake() {
    SingleplayScreens::Register(world(), *this);
}

void ChallengeScreens::OnDestroy() {
    // Pairs with the registration in Awake; without it the world would keep an entry for a
    // destroyed component.
    SingleplayScreens::Unregister(world(), *this);
}

bool ChallengeScreens::ShowSingleEnd(int coin, bool isHideAdButton) {
    if (!singleEnd) return false;
    singleEnd->SetActive(coin, isHideAdButton);
    return true;
}

bool ChallengeScreens::ShowRewardBox(const std::vector<std::string>& items,
                                     std::function<void()> onClose) {
    return RewardBoxScreen::Draw(items, kBronzeBox, std::move(onClose));
}

bool ChallengeScreens::ShowShotOutResult(const std::string& teeName) {
    if (!shotOutResult) return false;
    shotOutResult->Setup(teeName);
    return true;
}

}  // namespace Vantor::UI
