#pragma once
#include <functional>
#include <string>

#include "game/core/SingletonComponent.h"
#include "services/ads/Ads.h"

// The video ads: rewarded videos (the reward counts only when the service reports it before
// the video closes) and interstitials. The game's sound is silent while an ad plays. Lives
// for the whole run; in the engine's editor every ad counts as watched at once.
class IronSourceManager : public SingletonComponent<IronSourceManager> {
public:
    // Keys of the ad networks: settings of the build, empty unless the build sets them,
    // never logged. Only the mediation key is passed to the service.
    std::string IRONSOURCE_APP_KEY;
    std::string appLovin_Key;
    std::string admob_Key;

    bool isRewardVideoEnd = false;  // the current rewarded video has granted its reward
    // The callers of the current rewarded video and interstitial; each is called at most
    // once and then cleared.
    std::function<void(bool)> rewardCallback;
    std::function<void()> reward2Callback;
    std::function<void(bool)> interstitialCallback;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // A rewarded video; the callback receives true once its reward is granted. Without a
    // video to show the player is told "ADVIDEO_NOTLOAD" and nobody is called back.
    void ShowReward(std::function<void(bool)> callback);
    // The same for a reward action; false when no video could be shown.
    bool ShowReward(std::function<void()> callback);
    // The same without the notice: false when no video is available.
    bool isShowReward(std::function<void(bool)> callback);
    // An interstitial; the callback receives true when it has closed (at once when none is
    // ready, so the caller never waits for an ad that does not come).
    void ShowInterstitial(std::function<void(bool)> callback);

    // The ad service's events.
    void OnAdEvent(Services::Ads::Kind kind, Services::Ads::Event event);

private:
    bool InEditor();
    // Shows a rewarded video when one is ready; false otherwise.
    bool PlayReward();
    void ShowNotLoaded();
    void Mute();
    void RestoreSound();
    void OnRewarded();
    void OnRewardClosed();
    void OnInterstitialClosed();
};
