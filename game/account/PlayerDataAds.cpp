// PlayerData: the analytics and attribution services, the interstitial count and the
// lifetime purchase value.
#include "engine/scene/World.h"
#include "game/account/IronSourceManager.h"
#include "game/account/PlayerData.h"
#include "game/account/QevFlurryMessagingListener.h"
#include "services/analytics/Analytics.h"

namespace {

// Starts the analytics and attribution services, spaces out the interstitials by counting games,
// and holds the lifetime purchase value.
constexpr int kGamesPerInterstitial = 4;

const char* Status(bool recorded) {
    return recorded ? "Recorded" : "Failed";
}

}  // namespace

void PlayerData::InitializeSDK() {
    Services::Analytics& analytics = Services::Analytics::Of(world());
    // The service is started before its versions are read and events are logged.
    analytics.Start(FLURRY_API_KEY, std::make_shared<QevFlurryMessagingListener>(world()));
    world().log.Info("AgentVersion: " + analytics.AgentVersion());
    world().log.Info("ReleaseVersion: " + analytics.ReleaseVersion());
    const bool plain = analytics.LogEvent("StartUp", {});
    world().log.Info(std::string("StartUp event : ") + Status(plain));
    const bool timed =
        analytics.LogTimedEvent("StartUpTimed", {{"Author", "Flurry"}, {"Status", "Registered"}});
    // The timed event is closed right after it opens; the status logged below comes from opening
    // it.
    analytics.EndTimedEvent("StartUpTimed");
    world().log.Info(std::string("StartUpTimed event : ") + Status(timed));
    analytics.ConnectAttribution(TENJIN_APP_KEY);
}

// The first three calls report true at once. The fourth resets the count to 0 and hands the
// callback to the interstitial, so the cycle begins again.
void PlayerData::OnShowinterstitial(std::function<void(bool)> callback) {
    ++gameCount;
    if (gameCount >= kGamesPerInterstitial) {
        gameCount = 0;
        IronSourceManager::Instance()->ShowInterstitial(std::move(callback));
        return;
    }
    if (callback) callback(true);
}

// Without a value the stored one is kept and merely logged.
void PlayerData::SetTotalValueToDateInUSD(std::optional<uint32_t> value) {
    if (value) {
        uiTotalValueToDateInUSD = *value;
        world().log.Info("TotalValueToDateInUSD Change");
    }
    world().log.Info("TotalValueToDateInUSD " + std::to_string(uiTotalValueToDateInUSD));
}
