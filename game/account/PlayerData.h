#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"
#include "engine/routine/Routine.h"
#include "game/account/RewardGrantData.h"
#include "game/core/SingletonComponent.h"
#include "services/backend/IBackendClient.h"

// The account mirror and the gateway to the back-end. This is its request
// layer: how cloud functions are called and answered, the error report and
// its three handling styles, the clocks and the time sync, the no-network
// watchdog and the application of the shared reply records.
class PlayerData : public SingletonComponent<PlayerData> {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using CloudResult = Services::CloudFunctionResult;

    // How a failed request is handled.
    enum class ErrorStyle {
        ReportAndRetry,  // report, then send the latest arguments of its kind again after 1 s
        ReportOnly,      // report; the handler never runs
        LogAndHide,      // log with the time since sending and hide the caller's indicator
    };

    struct CloudRequest {
        // Requests of one kind share their saved arguments: a pending retry
        // resends the newest.
        std::string kind;
        std::string functionName;
        std::optional<Engine::JsonValue> arguments;  // none: no argument object
        std::optional<bool> generateEvent;           // none: the service's default
        std::function<void(const CloudResult&)> onResult;
        ErrorStyle style = ErrorStyle::ReportAndRetry;
        bool playerStarted = false;           // shows the busy popup after sending
        std::function<void()> hideIndicator;  // LogAndHide: the caller's busy indicator
        // Report-and-retry requests whose arguments must be fresh on every
        // send (the time sync) resend through this instead.
        std::function<void()> resend;
    };

    void Awake() override;
    void Update() override;

    // The back-end client and the device's clock, set by whoever builds the scene. The
    // screens (AccountScreens), the app-event log (Services::Analytics) and the network's
    // reachability (Services::Device) are the World's.
    void SetBackend(std::shared_ptr<Services::IBackendClient> client) {
        backend = std::move(client);
    }
    std::shared_ptr<Services::IBackendClient> backend;
    std::function<TimePoint()> utcNow;  // the device's UTC clock

    // Sending.
    void SendCloudFunction(CloudRequest request);
    // Sends made so far per request kind (retries included).
    int SendCount(const std::string& kind) const;

    // The common error report.
    void OnPlayFabError(const Services::BackendError& error);

    // Clocks.
    TimePoint GetDateTime() const;   // the device's UTC time
    TimePoint GetTimerSync() const;  // the server-corrected clock

    // Time sync.
    void TimerSync();
    void OnCompleteTimerSync(const CloudResult& reply);
    void ErrorTimerSync(const Services::BackendError& error);

    // Watchdog.
    void WaitNetworkCallBack();
    void StopWaitNetworkCallBack();
    bool IsNetworkWatchdogArmed() const { return networkErrorCor.has_value(); }

    // Shared reply records. The reward-grant application reads the member
    // "rewardbox"; false when it does not read (the handler stops there).
    bool ApplyRewardGrantData(const Engine::JsonValue& rewardbox,
                              const std::function<void(const std::vector<std::string>&)>& sink);
    bool ApplyRewardGrantData(const Engine::JsonValue& rewardbox, int boxType);
    void UpdateModifyUserVirtualCurrencyResult(const CurrencyChangeResult* result);

    // Wallet.
    void SetJewelry(int value);
    void SetCoin(int value);
    void UpdateBadge();

    // Catalog.
    void SetCatalogItems(const std::vector<Services::CatalogItem>& items);
    const Services::CatalogItem* GetCatalog(const std::string& itemId) const;
    std::optional<std::string> GetCatalogCustomData(const std::string& itemId,
                                                    const std::string& key) const;

    // Fields.
    std::chrono::milliseconds timerSyncTimeSpan{0};
    std::string strLocalCheatDate;
    std::string strOldLocalCheatDate;
    std::optional<Engine::RoutineHandle> networkErrorCor;
    int Jewelry = 0;
    int Coin = 0;
    std::string PlayfabCatalogVersion;
    std::map<std::string, Services::CatalogItem> dicCatalogs;
    std::map<std::string, std::map<std::string, std::string>> dicCustomDatas;

private:
    void Dispatch(const std::string& kind);
    void OnRequestFailed(const std::string& kind, const Services::BackendError& error,
                         double sentAt);
    Engine::Routine RetryCor(std::string kind);
    Engine::Routine networkError();
    void ApplyTestDate();

    std::map<std::string, CloudRequest> savedRequests;
    std::map<std::string, int> sendCounts;
};
