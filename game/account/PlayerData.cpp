#include "game/account/PlayerData.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/account/AccountScreens.h"
#include "game/account/InventoryArchive.h"
#include "game/account/ItemDefine.h"
#include "game/account/ReplyReader.h"
#include "game/account/ServerTime.h"
#include "services/analytics/Analytics.h"
#include "services/device/Device.h"

namespace {

constexpr float kRetryDelaySeconds = 1.0f;
constexpr float kNoNetworkSeconds = 15.0f;
// A device clock further off than this is a broken reply, not a wrong clock;
// it would also overflow the clock arithmetic.
constexpr int64_t kMaxClockOffsetMs = int64_t{10} * 366 * 24 * 60 * 60 * 1000;

std::string FormatOffset(std::chrono::milliseconds ms) {
    // Time-span text: [-]hh:mm:ss.fff
    const bool negative = ms.count() < 0;
    long long v = negative ? -ms.count() : ms.count();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld.%03lld", negative ? "-" : "",
                  v / 3600000, v / 60000 % 60, v / 1000 % 60, v % 1000);
    return buf;
}

}  // namespace

void PlayerData::Awake() {
    SingletonComponent<PlayerData>::Awake();
    if (isInstance) return;
    if (!utcNow) utcNow = [] { return std::chrono::system_clock::now(); };
    world().DontDestroyOnLoad(&gameObject());
}

void PlayerData::Update() {
    ApplyTestDate();
    if (!Services::Device::Of(world()).IsReachable()) WaitNetworkCallBack();
}

// ---- sending ----

void PlayerData::SendCloudFunction(CloudRequest request) {
    const std::string kind = request.kind.empty() ? request.functionName : request.kind;
    request.kind = kind;
    const bool showBusy = request.playerStarted;
    savedRequests[kind] = std::move(request);
    Dispatch(kind);
    if (showBusy) AccountScreens::Of(world()).ShowWaitingPopup(false);
}

int PlayerData::SendCount(const std::string& kind) const {
    auto it = sendCounts.find(kind);
    return it == sendCounts.end() ? 0 : it->second;
}

void PlayerData::Dispatch(const std::string& kind) {
    auto it = savedRequests.find(kind);
    if (it == savedRequests.end()) return;
    const CloudRequest& r = it->second;
    ++sendCounts[kind];
    const double sentAt = world().time.realtimeSinceStartup;
    Engine::Ref<PlayerData> self(this);
    auto onResult = r.onResult;
    if (!backend) {
        // No back-end in this scene: the request fails like one without network.
        auto err = Services::BackendError::Make(Services::BackendErrorCode::ConnectionError,
                                                "no back-end client");
        world().dispatcher.Post([self, kind, err, sentAt] {
            if (PlayerData* p = self.Get()) p->OnRequestFailed(kind, err, sentAt);
        });
        return;
    }
    backend->ExecuteCloudFunction(
        r.functionName, r.arguments ? r.arguments->Dump() : std::string(), r.generateEvent,
        [self, onResult](const CloudResult& reply) {
            if (self.Get() && onResult) onResult(reply);
        },
        [self, kind, sentAt](const Services::BackendError& error) {
            if (PlayerData* p = self.Get()) p->OnRequestFailed(kind, error, sentAt);
        });
}

void PlayerData::OnRequestFailed(const std::string& kind, const Services::BackendError& error,
                                 double sentAt) {
    auto it = savedRequests.find(kind);
    if (it == savedRequests.end()) return;
    switch (it->second.style) {
        case ErrorStyle::ReportAndRetry:
            OnPlayFabError(error);
            StartCoroutine(RetryCor(kind));
            break;
        case ErrorStyle::ReportOnly:
            OnPlayFabError(error);
            break;
        case ErrorStyle::LogAndHide: {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.3f",
                          world().time.realtimeSinceStartup - sentAt);
            world().log.Error(std::string("[") + seconds + "] PlayFab : " + error.ErrorReport());
            if (it->second.hideIndicator) it->second.hideIndicator();
            break;
        }
    }
}

Engine::Routine PlayerData::RetryCor(std::string kind) {
    co_await Engine::WaitForSeconds{kRetryDelaySeconds};
    auto it = savedRequests.find(kind);
    if (it == savedRequests.end()) co_return;
    // The latest arguments of this kind go out, not those of the failed send.
    if (it->second.resend)
        it->second.resend();
    else
        Dispatch(kind);
}

void PlayerData::OnPlayFabError(const Services::BackendError& error) {
    const std::string report = error.ErrorReport();
    world().log.Error("PlayFab : " + report);
    world().log.Error("PlayFab Error State : " + error.name);
    Services::Analytics::Of(world()).LogAppEvent(
        "PlayFabErrorLog", "PlayFabError Report : " + report + ", Error Type : " + error.name);
}

// ---- clocks and time sync ----

PlayerData::TimePoint PlayerData::GetDateTime() const {
    return utcNow ? utcNow() : std::chrono::system_clock::now();
}

PlayerData::TimePoint PlayerData::GetTimerSync() const {
    return GetDateTime() - timerSyncTimeSpan;
}

void PlayerData::TimerSync() {
    CloudRequest r;
    r.kind = "TimerSync";
    r.functionName = "TimerSync_0115";
    r.arguments = Engine::JsonValue::MakeObject();
    r.arguments->Set("clienttime", ServerTime::Format(GetDateTime()));
    r.generateEvent = true;
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self](const CloudResult& reply) {
        if (PlayerData* p = self.Get()) p->OnCompleteTimerSync(reply);
    };
    // A resend measures again: an old "clienttime" would put the clock off by
    // the time spent retrying.
    r.resend = [self] {
        if (PlayerData* p = self.Get()) p->TimerSync();
    };
    SendCloudFunction(std::move(r));
}

void PlayerData::ErrorTimerSync(const Services::BackendError& error) {
    OnRequestFailed("TimerSync", error, world().time.realtimeSinceStartup);
}

void PlayerData::OnCompleteTimerSync(const CloudResult& reply) {
    if (reply.error) {
        world().log.Info("OnCompleteTimerSync : " + reply.error->stackTrace);
        return;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    const auto serverTime = ServerTime::Parse(reader.Text("result"));
    const auto clientTime = ServerTime::Parse(reader.Text("clienttime"));
    if (!serverTime || !clientTime) {
        world().log.Warning("OnCompleteTimerSync : unreadable times, offset kept");
        return;
    }
    const std::optional<int64_t> adjust = reader.Has("adjusttime") ? reader.Integer("adjusttime")
                                                                   : std::optional<int64_t>(0);
    if (!adjust || *adjust > kMaxClockOffsetMs || *adjust < -kMaxClockOffsetMs) {
        world().log.Warning("OnCompleteTimerSync : adjusttime out of range, offset kept");
        return;
    }
    timerSyncTimeSpan = std::chrono::milliseconds(*adjust);
    if (!strLocalCheatDate.empty()) {
        if (auto cheat = ServerTime::Parse(strLocalCheatDate))
            timerSyncTimeSpan =
                std::chrono::duration_cast<std::chrono::milliseconds>(GetDateTime() - *cheat);
    }
    world().log.Info("serverTime " + ServerTime::Format(*serverTime));
    world().log.Info("clientTime " + ServerTime::Format(*clientTime));
    world().log.Info("timerSyncTimeSpan " + FormatOffset(timerSyncTimeSpan));
    world().log.Info("GetTimerSync " + ServerTime::Format(GetTimerSync()));
    if (reader.Has("userDataResetResult"))
        world().log.Info("Reset user data result : " + reader.Text("userDataResetResult"));
}

void PlayerData::ApplyTestDate() {
    if (strLocalCheatDate == strOldLocalCheatDate) return;
    if (!strLocalCheatDate.empty()) {
        if (auto cheat = ServerTime::Parse(strLocalCheatDate))
            timerSyncTimeSpan =
                std::chrono::duration_cast<std::chrono::milliseconds>(GetDateTime() - *cheat);
    }
    strOldLocalCheatDate = strLocalCheatDate;
}

// ---- watchdog ----

void PlayerData::WaitNetworkCallBack() {
    if (networkErrorCor) return;
    world().log.Info("Start Network Call Back");
    networkErrorCor = StartCoroutine(networkError());
}

Engine::Routine PlayerData::networkError() {
    co_await Engine::WaitForSeconds{kNoNetworkSeconds};
    world().log.Error("NetWork Error");
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::ErrorPopup popup;
    popup.message = screens.PopupText("USERINVENTORY_ERROR");
    popup.confirmLabel = screens.UiText("ADVIDEONOTREADY_POPUP_CLOSE");
    popup.animate = false;
    popup.showRefuse = false;
    Engine::World* w = &world();
    popup.onConfirm = [w] { w->Quit(); };
    if (!screens.ShowErrorPopup(popup)) world().log.Error("errorPopup is Null");
}

void PlayerData::StopWaitNetworkCallBack() {
    if (!networkErrorCor) return;
    world().log.Info("Stop Network Call Back");
    AccountScreens::Of(world()).HideWaitingPopup(false);
    StopCoroutine(*networkErrorCor);
    networkErrorCor.reset();
}

// ---- shared reply records ----

bool PlayerData::ApplyRewardGrantData(
    const Engine::JsonValue& rewardbox,
    const std::function<void(const std::vector<std::string>&)>& sink) {
    auto data = RewardGrantData::Read(rewardbox);
    if (!data) return false;
    std::vector<std::string> shown;
    bool newItem = false;
    InventoryArchive* archive = InventoryArchive::Instance();
    for (const auto& inst : data->ItemGrantResults) {
        if (inst.itemClass == ItemDefine::CLASS_CURRENCY) {
            const auto* item = GetCatalog(inst.itemId);
            if (item && item->bundle && !item->bundle->bundledVirtualCurrencies.empty())
                shown.push_back(inst.itemId);
            continue;
        }
        if (inst.itemClass == ItemDefine::CLASS_DROP) continue;
        if (!inst.bundleContents.empty()) {
            shown.push_back(inst.itemId);
            continue;
        }
        if (archive->AddItem(inst)) {
            archive->AddBadge(inst);
            newItem = true;
        }
    }
    if (newItem) UpdateBadge();
    if (data->hasVirtualCurrency) {
        // Balances are replaced, never added.
        if (auto gj = data->VirtualCurrency.find("GJ"); gj != data->VirtualCurrency.end())
            SetJewelry(gj->second);
        if (auto gc = data->VirtualCurrency.find("GC"); gc != data->VirtualCurrency.end())
            SetCoin(gc->second);
    }
    if (sink) sink(shown);
    return true;
}

bool PlayerData::ApplyRewardGrantData(const Engine::JsonValue& rewardbox, int boxType) {
    return ApplyRewardGrantData(rewardbox, [this, boxType](const std::vector<std::string>& ids) {
        AccountScreens::Of(world()).DrawRewardScreen(ids, boxType);
    });
}

void PlayerData::UpdateModifyUserVirtualCurrencyResult(const CurrencyChangeResult* result) {
    if (!result) return;
    if (result->VirtualCurrency == "GJ") SetJewelry(result->Balance);
    if (result->VirtualCurrency == "GC") SetCoin(result->Balance);
}

void PlayerData::SetJewelry(int value) {
    Jewelry = value;
    AccountScreens::Of(world()).RefreshJewelry(value);
}

void PlayerData::SetCoin(int value) {
    Coin = value;
    AccountScreens::Of(world()).RefreshCoin(value);
}

void PlayerData::UpdateBadge() {
    AccountScreens::Of(world()).UpdateBadge();
}

// ---- catalog ----

void PlayerData::SetCatalogItems(const std::vector<Services::CatalogItem>& items) {
    dicCatalogs.clear();
    dicCustomDatas.clear();
    for (const auto& item : items) {
        if (item.itemId.empty() || dicCatalogs.count(item.itemId)) continue;
        dicCatalogs[item.itemId] = item;
        if (item.customData.empty()) continue;
        auto parsed = Engine::JsonValue::Parse(item.customData);
        if (!parsed || !parsed->IsObject()) {
            world().log.Warning("catalog item " + item.itemId + " has unreadable custom data");
            continue;
        }
        auto& map = dicCustomDatas[item.itemId];
        for (const auto& [k, v] : parsed->Members()) map[k] = ReplyReader::TextOf(v);
    }
}

const Services::CatalogItem* PlayerData::GetCatalog(const std::string& itemId) const {
    auto it = dicCatalogs.find(itemId);
    return it == dicCatalogs.end() ? nullptr : &it->second;
}

std::optional<std::string> PlayerData::GetCatalogCustomData(const std::string& itemId,
                                                            const std::string& key) const {
    auto item = dicCustomDatas.find(itemId);
    if (item == dicCustomDatas.end()) return std::nullopt;
    auto it = item->second.find(key);
    if (it == item->second.end()) return std::nullopt;
    return it->second;
}
