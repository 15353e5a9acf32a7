/*
 * Plays a rewarded video if one is ready and ties the caller's action to its result; otherwise it
 * starts a load, puts up a notice and returns false.
 */
#include "game/shop/RewardedVideo.h"

#include "engine/scene/World.h"
#include "game/account/AccountScreens.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "services/ads/Ads.h"

bool RewardedVideo::ShowReward(Engine::World& world, std::function<void()> onReward) {
    using Services::Ads;
    Ads& ads = Ads::Of(world);
    if (!ads.IsReady(Ads::Kind::Rewarded)) {
        ads.Load(Ads::Kind::Rewarded);
        if (auto* im = Vantor::InterfaceManager::InstanceOrNull())
            if (auto* notice = im->GetPopupComponent<Vantor::UI::NoticePopup>())
                notice->Show(Vantor::UI::UIPopup::PopupText("ADVIDEO_NOTLOAD"), {}, false, {},
                             true);
        return false;
    }
    Engine::World* w = &world;
    // The callback keeps the world as a plain pointer, so the world has to outlive the show. The
    // next load is requested whatever the result was.
    ads.Show(Ads::Kind::Rewarded, [w, onReward = std::move(onReward)](Ads::Result result) {
        Ads::Of(*w).Load(Ads::Kind::Rewarded);
        if (result == Ads::Result::Completed) {
            if (onReward) onReward();
            return;
        }
        AccountScreens::Of(*w).HideWaitingPopup(false);
    });
    return true;
}
