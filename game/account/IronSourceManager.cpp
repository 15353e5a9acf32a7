/*
 * Runs rewarded and interstitial video ads through the ad service and reports the outcome to the
 * caller that asked. Each show method stores its callback in a member, mutes the game and starts
 * the ad; the outcome comes back later through the listener set in Awake, and OnAdEvent passes it
 * on to the matching handler. Closing an ad restores the sound and requests the next one. In the
 * editor the service is never started, so the show methods answer their callers themselves.
 */
#include "game/account/IronSourceManager.h"

#include "game/account/AccountScreens.h"
#include "game/core/GameSetting.h"
#include "game/core/SoundManager.h"
#include "services/device/Device.h"

using Kind = Services::Ads::Kind;
using Event = Services::Ads::Event;

void IronSourceManager::Awake() {
    SingletonComponent<IronSourceManager>::Awake();
    if (isInstance) return;
    world().log.Info("IronSource Agent Init");
    if (InEditor()) {
        world().DontDestroyOnLoad(&gameObject());
        return;
    }
    Services::Ads& ads = Services::Ads::Of(world());
    ads.Start(IRONSOURCE_APP_KEY);
    // Listening from the start: a video shown in the frame the manager was made still ends.
    Engine::Ref<IronSourceManager> self(this);
    // The listener holds a Ref and checks it on every event, so an event that arrives after the
    // manager is gone is dropped.
    ads.SetListener([self](Kind kind, Event event) {
        if (IronSourceManager* m = self.Get()) m->OnAdEvent(kind, event);
    });
    world().DontDestroyOnLoad(&gameObject());
}

void IronSourceManager::Start() {
    if (InEditor()) return;
    world().log.Info("IronSource Reward Video Init");
    isRewardVideoEnd = false;
    Services::Ads& ads = Services::Ads::Of(world());
    // Both kinds are requested up front because the show methods only play an ad that is already
    // loaded.
    ads.Load(Kind::Rewarded);
    ads.Load(Kind::Interstitial);
}

void IronSourceManager::OnApplicationPause(bool paused) {
    world().log.Info(std::string("IronSource pause ") + (paused ? "True" : "False"));
}

bool IronSourceManager::InEditor() {
    return Services::Device::Of(world()).GetPlatform() == Services::Device::Platform::Editor;
}

// ---- rewarded video ----

bool IronSourceManager::PlayReward() {
    Services::Ads& ads = Services::Ads::Of(world());
    if (!ads.IsReady(Kind::Rewarded)) {
        // The service loads on its own; ask so that a later try finds one.
        ads.Load(Kind::Rewarded);
        return false;
    }
    // The sound stays off until the close or failure event reaches RestoreSound. Muting comes
    // after the readiness check, since without an ad no such event would follow.
    Mute();
    ads.Show(Kind::Rewarded, nullptr);
    return true;
}

void IronSourceManager::ShowNotLoaded() {
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::NoticePopup notice;
    notice.message = screens.PopupText("ADVIDEO_NOTLOAD");
    notice.animate = true;
    screens.ShowNoticePopup(notice);
}

void IronSourceManager::ShowReward(std::function<void(bool)> callback) {
    rewardCallback = std::move(callback);
    isRewardVideoEnd = false;
    if (InEditor()) {
        // The exchange empties the member before the call, so a callback that asks for another ad
        // can store a new callback without it being cleared afterwards.
        if (auto cb = std::exchange(rewardCallback, nullptr)) cb(true);
        return;
    }
    if (!PlayReward()) ShowNotLoaded();
}

bool IronSourceManager::ShowReward(std::function<void()> callback) {
    reward2Callback = std::move(callback);
    isRewardVideoEnd = false;
    if (InEditor()) {
        if (auto cb = std::exchange(reward2Callback, nullptr)) cb();
        return true;
    }
    if (PlayReward()) return true;
    // With no video started, a callback left here would run on the next reward granted to some
    // other request.
    reward2Callback = nullptr;
    ShowNotLoaded();
    return false;
}

bool IronSourceManager::isShowReward(std::function<void(bool)> callback) {
    if (InEditor()) {
        isRewardVideoEnd = false;
        rewardCallback = nullptr;
        if (callback) callback(true);
        return true;
    }
    // Readiness is tested before the callback is stored, so a false return leaves the earlier
    // callbacks and the reward flag untouched.
    if (!Services::Ads::Of(world()).IsReady(Kind::Rewarded)) {
        Services::Ads::Of(world()).Load(Kind::Rewarded);
        return false;
    }
    rewardCallback = std::move(callback);
    isRewardVideoEnd = false;
    return PlayReward();
}

void IronSourceManager::OnRewarded() {
    world().log.Info("Is Playing End ");
    // Tells OnRewardClosed that this video has paid out. With Rewarded then Closed, the caller
    // gets true here and the close only restores sound and reloads; with Closed alone, the
    // callbacks are dropped uncalled.
    isRewardVideoEnd = true;
    if (auto cb = std::exchange(rewardCallback, nullptr)) cb(true);
    if (auto cb = std::exchange(reward2Callback, nullptr)) cb();
}

void IronSourceManager::OnRewardClosed() {
    RestoreSound();
    Services::Ads::Of(world()).Load(Kind::Rewarded);
    if (isRewardVideoEnd) return;
    // Closed before its reward: it grants nothing, and a late reward finds nobody.
    AccountScreens::Of(world()).HideWaitingPopup(false);
    rewardCallback = nullptr;
    reward2Callback = nullptr;
}

// ---- interstitial ----

void IronSourceManager::ShowInterstitial(std::function<void(bool)> callback) {
    interstitialCallback = std::move(callback);
    if (InEditor()) {
        if (auto cb = std::exchange(interstitialCallback, nullptr)) cb(true);
        return;
    }
    Services::Ads& ads = Services::Ads::Of(world());
    const bool ready = ads.IsReady(Kind::Interstitial);
    world().log.Info(std::string("ironSource interstitial : ") + (ready ? "True" : "False"));
    if (ready) {
        Mute();
        ads.Show(Kind::Interstitial, nullptr);
        return;
    }
    world().log.Info("ironSource interstitial Load");
    ads.Load(Kind::Interstitial);
    // The result screen waits for this before it shows its buttons.
    if (auto cb = std::exchange(interstitialCallback, nullptr)) cb(true);
}

void IronSourceManager::OnInterstitialClosed() {
    RestoreSound();
    Services::Ads::Of(world()).Load(Kind::Interstitial);
    if (auto cb = std::exchange(interstitialCallback, nullptr)) cb(true);
}

// ---- events and sound ----

void IronSourceManager::OnAdEvent(Kind kind, Event event) {
    if (kind == Kind::Rewarded) {
        if (event == Event::Rewarded) OnRewarded();
        // A video that cannot play ends like one closed early, and the sound comes back.
        if (event == Event::Closed || event == Event::ShowFailed) OnRewardClosed();
        return;
    }
    if (event == Event::Closed || event == Event::ShowFailed) OnInterstitialClosed();
}

void IronSourceManager::Mute() {
    Vantor::SoundManager::Instance()->SetVloume(0.f);
}

void IronSourceManager::RestoreSound() {
    // The setting is read when the ad ends, not saved when it starts: sound on gives volume 1,
    // sound off keeps 0.
    const bool on = Vantor::GameSetting::Instance()->IsUsableSound();
    Vantor::SoundManager::Instance()->SetVloume(on ? 1.f : 0.f);
}
