/*
 * Holds the player's account state on the client and moves it to and from the back-end. Cloud
 * functions go through SendCloudFunction, which saves each request by kind so that a failed one
 * can be sent again; other back-end calls can retry through RetryWith or ReportAndRetry.
 * LoadPlayfabUserData starts the load: title data leads to the catalog and inventory and, through
 * SetRewardBoxInfo, to the read-only data and shop pages, while user data loads beside them.
 * SetCompletePlayfabData marks the steps and runs OnCompletePlayfabData once all are done. Awake
 * has to come first, as it sets the defaults and the version key.
 */
#include "game/account/PlayerData.h"

#include <algorithm>

#include "engine/files/DataFolder.h"
#include "engine/scene/World.h"
#include "game/account/AccountConnection.h"
#include "game/account/AccountFriendMatch.h"
#include "game/account/AccountMatchAccount.h"
#include "game/account/AccountSingleplay.h"
#include "game/account/AccountScreens.h"
#include "game/account/AccountShop.h"
#include "game/account/AchievManager.h"
#include "game/account/FaceBookLogManager.h"
#include "game/account/PlayfabIAP.h"
#include "game/account/InventoryArchive.h"
#include "game/account/ItemDefine.h"
#include "game/account/ReplyReader.h"
#include "game/account/SocialScreens.h"
#include "game/account/ServerTime.h"
#include "services/analytics/Analytics.h"
#include "services/device/Device.h"

namespace {

constexpr float kRetryDelaySeconds = 1.0f;
// Reported complete at every start-up of an account that is not a guest.
constexpr const char* kLinkedAccountAchievement = "FinallyYouSignedIn";
constexpr float kNoNetworkSeconds = 15.0f;
// A device clock further off than this is a broken reply, not a wrong clock;
// it would also overflow the clock arithmetic.
constexpr int64_t kMaxClockOffsetMs = int64_t{10} * 366 * 24 * 60 * 60 * 1000;

std::string FormatOffset(std::chrono::milliseconds ms) {
    // Time-span text: [-]hh:mm:ss.fff
    const bool negative = ms.count() < 0;
    // The sign comes off first, because division and remainder of a negative number are negative
    // in C++ and the fields would carry their own minus. For example, -3723004 ms prints as
    // -01:02:03.004.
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
    LoadPlayerData();
    LoadMapUIDatas();
    if (!defualtProfilePictures.empty()) playerInfoData.picture = defualtProfilePictures[0];
    // GetVersion also stores versionKey, the key that OnCompleteGetTitleData later looks up in the
    // reply, so this list must be built before the first title-data request.
    listTitleKeys = {GetVersion(), "PurchaseRewardBoxCost", "AdMovieBoxCoolTime",
                     "GameMovieShareURL", "CommonData"};
    world().DontDestroyOnLoad(&gameObject());
    // The match reads the catalog, the equipped items and the held items through these.
    AccountMatchAccount::Install(world());
    FriendMatchAccount::Install(world(), std::make_unique<AccountFriendMatch>());
    AccountSingleplay::Install(world());
}

void PlayerData::Update() {
    ApplyTestDate();
    if (!Services::Device::Of(world()).IsReachable()) WaitNetworkCallBack();
}

// ---- sending ----

void PlayerData::SendCloudFunction(CloudRequest request) {
    // The kind is the key for the saved request, its retry and its send count; without one the
    // function name serves. Two callers that share a kind also share that one entry.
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
    // The callbacks hold a reference that gives null once this component is gone, so a late reply
    // or error is then dropped.
    Engine::Ref<PlayerData> self(this);
    // Copied, since a later request of the same kind may replace the saved one before the reply
    // comes; a reply thus reaches the handler it was sent with. A failure, in contrast, is looked
    // up by kind and follows the newest request's error style.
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

// What happens depends on the error style of the saved request: ReportAndRetry reports and resends
// after a second, ReportOnly just reports, and LogAndHide logs the seconds since the send and
// takes down the caller's indicator. Resends are not counted against a limit; a new failure comes
// back here.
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

// The kind is passed by value because the routine outlives the call that started it; a reference
// could dangle after the wait. The request is looked up again afterwards, as the saved entry can
// have changed meanwhile.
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
    FaceBookLogManager::Instance()->SendFacebookLog(
        FaceBookLogManager::LogState::PlayFabErrorLog,
        "PlayFabError Report : " + report + ", Error Type : " + error.name);
}

// ---- clocks and time sync ----

PlayerData::TimePoint PlayerData::GetDateTime() const {
    return utcNow ? utcNow() : std::chrono::system_clock::now();
}

// The offset is device time minus server time, so subtracting it gives server time: with the
// device at 10:05 and an offset of 300000 ms the result is 10:00.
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

// The checks come before the offset is stored, so a reply with an error, unreadable times or an
// offset out of range leaves the previous offset in force.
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
    // A reply without "adjusttime" counts as no offset, while one that has the field but gives no
    // number is refused below.
    const std::optional<int64_t> adjust =
        reader.Has("adjusttime") ? reader.Integer("adjusttime") : std::optional<int64_t>(0);
    // The limit is 316224000000 ms either way, which is 3660 days; a value exactly on it still
    // passes.
    if (!adjust || *adjust > kMaxClockOffsetMs || *adjust < -kMaxClockOffsetMs) {
        world().log.Warning("OnCompleteTimerSync : adjusttime out of range, offset kept");
        return;
    }
    timerSyncTimeSpan = std::chrono::milliseconds(*adjust);
    // A test date wins over the server's offset, and it must be applied again here because the
    // server's value has just overwritten it. With a test date nine days behind the device clock
    // the offset becomes 777600000 ms, and GetTimerSync starts from the test date.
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

// Acts only when the text has changed since the last call, so the test clock runs on from its date
// instead of being set back each frame. Emptying the text keeps the present offset until the next
// TimerSync reply.
void PlayerData::ApplyTestDate() {
    if (strLocalCheatDate == strOldLocalCheatDate) return;
    if (!strLocalCheatDate.empty()) {
        if (auto cheat = ServerTime::Parse(strLocalCheatDate))
            timerSyncTimeSpan =
                std::chrono::duration_cast<std::chrono::milliseconds>(GetDateTime() - *cheat);
    }
    // Stored even when the text could not be parsed, so a bad text is tried once and not every
    // frame.
    strOldLocalCheatDate = strLocalCheatDate;
}

// ---- watchdog ----

void PlayerData::WaitNetworkCallBack() {
    // Update calls this every frame without network, and the stored handle lets only the first
    // call start the wait. It also stays set after the popup has been shown, which keeps the popup
    // from coming again until StopWaitNetworkCallBack clears it.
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

// Ends the wait before its popup can appear. When no wait was started it returns at once and
// leaves the waiting popup as it is.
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
    // An unreadable grant returns false with nothing changed and without a call to the sink.
    auto data = RewardGrantData::Read(rewardbox);
    if (!data) return false;
    // Ids for the sink: currency whose catalog entry bundles some currency, and items with bundle
    // contents. Neither goes into the archive; other items do, except those of the drop class,
    // which are passed over.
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
    // The sink is called even when the list is empty, so it has to cope with no ids.
    if (sink) sink(shown);
    return true;
}

bool PlayerData::ApplyRewardGrantData(const Engine::JsonValue& rewardbox, int boxType) {
    // Capturing this is enough here, as the sink runs before the call returns and is not kept.
    return ApplyRewardGrantData(rewardbox, [this, boxType](const std::vector<std::string>& ids) {
        AccountScreens::Of(world()).DrawRewardScreen(ids, boxType);
    });
}

// A null result changes nothing. Balance is the new total, so it replaces the held amount, and
// currency codes other than GJ and GC are ignored.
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

PlayerData::StoreProducts PlayerData::SetCatalogItems(
    const std::vector<Services::CatalogItem>& items) {
    // Starts these three tables afresh, so a second catalog load leaves no item of the first in
    // them. The player's selected items are not cleared.
    dicCatalogs.clear();
    dicCustomDatas.clear();
    catalogOrder.clear();
    StoreProducts products;
    for (const auto& item : items) {
        if (item.itemId.empty()) continue;
        // The first item with an id wins, and catalogOrder keeps the order of arrival, with each
        // id once.
        if (dicCatalogs.try_emplace(item.itemId, item).second) catalogOrder.push_back(item.itemId);
        if (dicCustomDatas.count(item.itemId) || item.customData.empty()) continue;
        auto parsed = Engine::JsonValue::Parse(item.customData);
        if (!parsed || !parsed->IsObject()) {
            world().log.Warning("catalog item " + item.itemId + " has unreadable custom data");
            continue;
        }
        auto& map = dicCustomDatas[item.itemId];
        for (const auto& [k, v] : parsed->Members()) map[k] = ReplyReader::TextOf(v);
        for (const auto& [k, v] : map) AddCustomDataKey(k, item.itemId);
        // Items are filed for the shop by key and value together: if listShopCustomDatas holds
        // "Tab" and the item has "Tab" with the value 2, it goes under "Tab-2".
        for (const auto& shopKey : listShopCustomDatas)
            if (auto it = map.find(shopKey); it != map.end())
                AddShopData(shopKey + "-" + it->second, item.itemId);
        if (auto it = map.find("productid"); it != map.end()) products[it->second].push_back(item);
        // The key's presence is what counts; its value is not read. With several marked items the
        // last becomes the default, but the selection is filled only when empty, so a choice
        // already made stays. The same holds for the ball below.
        if (map.count("DefaultDriver")) {
            stringDefaultDriver = item.itemId;
            if (selectItemIds[ECategory::driver].empty())
                selectItemIds[ECategory::driver] = item.itemId;
        }
        if (map.count("DefaultBall")) {
            stringDefaultBall = item.itemId;
            if (selectItemIds[ECategory::ball].empty()) selectItemIds[ECategory::ball] = item.itemId;
        }
    }
    return products;
}

// Gives null for an unknown id. The pointer leads into dicCatalogs and is good only until the next
// SetCatalogItems, which clears that table.
const Services::CatalogItem* PlayerData::GetCatalog(const std::string& itemId) const {
    auto it = dicCatalogs.find(itemId);
    return it == dicCatalogs.end() ? nullptr : &it->second;
}

// An unknown item and a missing key give the same empty result, and so does an item whose custom
// data could not be read.
std::optional<std::string> PlayerData::GetCatalogCustomData(const std::string& itemId,
                                                            const std::string& key) const {
    auto item = dicCustomDatas.find(itemId);
    if (item == dicCustomDatas.end()) return std::nullopt;
    auto it = item->second.find(key);
    if (it == item->second.end()) return std::nullopt;
    return it->second;
}

// ---- lifetime, defaults and versions ----

namespace {

constexpr float kProgressPerStep = 0.01f;  // times the table size: 0.07 per step

// Read-only keys of the single-play, tutorial, ad-movie and movie-share boxes.
constexpr const char* kShotOutBoxKeys[] = {
    "EasyWarmUp-UpdateTime",       "MovingBalloonBox-UpdateTime", "CrossingRiverBox-UpdateTime",
    "DesertHighwayBox-UpdateTime", "TutorialBox-UpdateTime",      "AdMovieBox-UpdateTime",
    "AdMovieBoxDay-UpdateTime",    "MovieShare-UpdateTime"};

// All or nothing: a single element that is not an integer refuses the whole text, while "[]" gives
// an empty list and not a refusal.
std::optional<std::vector<int>> IntArray(const std::string& text) {
    auto v = Engine::JsonValue::Parse(text);
    if (!v || !v->IsArray()) return std::nullopt;
    std::vector<int> out;
    for (const auto& e : v->Elements()) {
        auto i = e.TryInt64();
        if (!i) return std::nullopt;
        out.push_back(static_cast<int>(*i));
    }
    return out;
}

// Keeps empty parts and returns at least one: "v12-7" gives "v12" and "7", "a--b" gives three
// parts, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

const std::string* Find(const std::map<std::string, std::string>& data, const std::string& key) {
    auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
}

// A flag stored as text: "True" or "true" (the back-end writes either).
bool IsTrueText(const std::string& text) {
    return text == "True" || text == "true" || text == "TRUE";
}

const std::string* FindRecord(const Services::UserDataResult& reply, const std::string& key) {
    auto it = reply.data.find(key);
    return it == reply.data.end() ? nullptr : &it->second.value;
}

}  // namespace

const char* PlayerData::PacketName(PlayfabPacket step) {
    switch (step) {
        case PlayfabPacket::GetUserData:
            return "GetUserData";
        case PlayfabPacket::GetUserReadOnlyData:
            return "GetUserReadOnlyData";
        case PlayfabPacket::GetShopItemList1:
            return "GetShopItemList1";
        case PlayfabPacket::GetShopItemList2:
            return "GetShopItemList2";
        case PlayfabPacket::GetUserInventory:
            return "GetUserInventory";
        case PlayfabPacket::GetTitleData:
            return "GetTitleData";
        case PlayfabPacket::GetCatalogItems:
            return "GetCatalogItems";
        case PlayfabPacket::Count:
            break;
    }
    return "Count";
}

void PlayerData::LoadPlayerData() {
    const TimePoint now = GetDateTime();
    isInitFreeBoxUpdateTime = false;
    freeBoxUpdateTime = now;
    // Both times are put in the past. At 15:20:30.5 UTC the shop time becomes 00:00 of the day
    // before, and the reward point box time becomes 14:20:30.
    const auto today = std::chrono::floor<std::chrono::days>(now);
    shopUpdateTime = today - std::chrono::days(1);
    rewardPointBoxUpdateTime =
        std::chrono::floor<std::chrono::seconds>(now) - std::chrono::hours(1);
    RewardPoint = 0;
    // OnCompleteGetUserReadOnlyData writes to these lists by slot index without a size check, so
    // they need at least RewardBoxMax entries, listPurchaseRewardBox included.
    listRewardBox.assign(RewardBoxMax, "none");
    listRewardBoxType.assign(RewardBoxMax, 0);
    listRewardBoxAddtime.assign(RewardBoxMax, "none");
    listRewardBoxAdCount.assign(RewardBoxMax, 0);
    listRewardBoxTotalMin.assign(RewardBoxMax, 0);
    listPurchaseRewardBox.assign(4, 0);
    listPurchaseRewardBoxCost.assign(4, 0);
    listAdMovieBoxCoolTime = {0, 30, 60, 90, 90, 120, 150, 180, 300, 600};
    adMovieBoxCount = 1;
    // No label time is known yet: an absent one means never taken.
    dicShotOutBoxUpdateTimes.clear();
    CheckFreeBox();
}

// With version 1.4 and code 27 the key is "1.4-27-g". The same text names the title-data record of
// this build and is compared with the entries of "MaintanenceSkip", so a change of its form needs
// a matching change in the title data.
std::string PlayerData::GetVersion() {
    versionKey =
        appVersion + "-" + std::to_string(Services::Device::Of(world()).VersionCode()) + "-g";
    world().log.Info("GetVersion : " + versionKey);
    return versionKey;
}

std::string PlayerData::GetVersionUI() {
    const std::string ui =
        appVersion + "(" + std::to_string(Services::Device::Of(world()).VersionCode()) + ")";
    world().log.Info("GetVersion : " + ui);
    return ui;
}

void PlayerData::OnApplicationPause(bool paused) {
    if (paused) SavePlayerData();
    // The attribution service counts every return to the app.
    if (!paused) Services::Analytics::Of(world()).ConnectAttribution(TENJIN_APP_KEY);
}

void PlayerData::OnApplicationQuit() {
    SavePlayerData();
}

void PlayerData::SavePlayerData() {
    // Nothing is kept in it yet; the file marks that the app has run here.
    world().dataFolder().WriteText("PlayerData.bytes", R"({"keys":[],"values":[]})");
}

void PlayerData::SetPlayerName(const std::string& name) {
    playerInfoData.name = name;
}

void PlayerData::SetPlayerPicture(const std::string& picture) {
    playerInfoData.picture = picture;
}

void PlayerData::OnLinkAppStore() {
    Services::Device::Of(world()).OpenURL("market://details?id=" + storePackageId);
}

// ---- request helpers ----

Engine::Routine PlayerData::DelayCor(std::function<void()> action) {
    co_await Engine::WaitForSeconds{kRetryDelaySeconds};
    action();
}

// The counterpart of RetryCor for calls that keep no saved request: the caller hands over what to
// run again.
void PlayerData::ReportAndRetry(const Services::BackendError& error, std::function<void()> again) {
    OnPlayFabError(error);
    StartCoroutine(DelayCor(std::move(again)));
}

// Builds the error callback for a send method without arguments. Since the method passes a new
// such callback at each send, a failing request is repeated, with a second's wait after each
// failure, until one succeeds.
Services::ErrorCallback PlayerData::RetryWith(void (PlayerData::*send)()) {
    Engine::Ref<PlayerData> self(this);
    return [self, send](const Services::BackendError& e) {
        if (PlayerData* p = self.Get()) p->ReportAndRetry(e, [p, send] { (p->*send)(); });
    };
}

int PlayerData::IntegerRecord(const Services::UserDataResult& reply, const std::string& key,
                              int def) {
    const std::string* text = FindRecord(reply, key);
    if (!text) return def;
    auto v = ReplyReader::IntegerOf(*text);
    // The range is checked before the cast: "2147483648" is one above the largest int and gives
    // the default instead of wrapping to a negative number.
    if (!v || *v > INT32_MAX || *v < INT32_MIN) {
        // An unreadable record must not hold up the whole load.
        world().log.Warning("record " + key + " is not a number: " + text->substr(0, 32));
        return def;
    }
    return static_cast<int>(*v);
}

// ---- the start-up load ----

void PlayerData::LoadPlayfabUserData() {
    InitializeSDK();
    AccountScreens& screens = AccountScreens::Of(world());
    screens.SetActiveLoadingBar(true);
    // The tables must be ready before the requests go out, because the replies mark steps and use
    // up retries in them. Each step starts unmarked and with three retries.
    dicCompletePlayfabData.clear();
    dicRetryPlayfabData.clear();
    for (int i = 0; i < static_cast<int>(PlayfabPacket::Count); ++i) {
        dicCompletePlayfabData[static_cast<PlayfabPacket>(i)] = false;
        dicRetryPlayfabData[static_cast<PlayfabPacket>(i)] = 3;
    }
    loadProgress = 0.f;
    loadCompleted = false;
    SendTitleData();
    SendUserData();
    // The clock sync runs beside the load and is not one of its steps, so a slow answer to it does
    // not hold up the loading bar.
    TimerSync();
}

void PlayerData::SendTitleData() {
    if (!backend) return;
    backend->GetTitleData(
        listTitleKeys,
        Handle<std::map<std::string, std::string>>(&PlayerData::OnCompleteGetTitleData),
        RetryWith(&PlayerData::SendTitleData));
}

void PlayerData::SendUserData() {
    if (!backend) return;
    backend->GetUserData(PlayfabID(), {},
                         Handle<Services::UserDataResult>(&PlayerData::GetPlayfabUserDataComplete),
                         RetryWith(&PlayerData::SendUserData));
}

void PlayerData::OnCompleteGetTitleData(const std::map<std::string, std::string>& data) {
    PlayfabCatalogVersion.clear();
    bool updateStop = false;
    if (!data.empty()) {
        if (const std::string* version = Find(data, versionKey)) {
            // One part starting with v is the catalog version, any other single part is the match
            // version, and two parts are both: "v12-7" gives catalog v12 and match 7. With more
            // parts neither is set here.
            const auto parts = Split(*version, '-');
            if (parts.size() == 1) {
                if (!parts[0].empty() && parts[0][0] == 'v')
                    PlayfabCatalogVersion = parts[0];
                else
                    MatchVersion = parts[0];
            } else if (parts.size() == 2) {
                PlayfabCatalogVersion = parts[0];
                MatchVersion = parts[1];
            }
            world().log.Info("OnCompleteGetTitleData " + versionKey + " " + *version);
        } else {
            // A reply without this build's version key asks for an update. The rest of the reply
            // is still read, and the load stops further down.
            ShowUpdateNotice();
            updateStop = true;
        }
        if (const std::string* cost = Find(data, "PurchaseRewardBoxCost")) {
            listPurchaseRewardBoxCost.clear();
            // The first element is left out: [0,10,20,30] gives the costs 10, 20 and 30. The check
            // for an empty array keeps begin() + 1 inside the list; an unreadable text leaves the
            // costs empty.
            if (auto v = IntArray(*cost); v && !v->empty())
                listPurchaseRewardBoxCost.assign(v->begin() + 1, v->end());
        }
        if (const std::string* cool = Find(data, "AdMovieBoxCoolTime")) {
            listAdMovieBoxCoolTime.clear();
            if (auto v = IntArray(*cool)) listAdMovieBoxCoolTime = *v;
        }
        if (const std::string* urls = Find(data, "GameMovieShareURL")) {
            dicGameMovieShareURL.clear();
            if (auto v = Engine::JsonValue::Parse(*urls); v && v->IsObject())
                for (const auto& [k, value] : v->Members())
                    dicGameMovieShareURL[k] = ReplyReader::TextOf(value);
        }
        if (const std::string* common = Find(data, "CommonData")) {
            if (auto c = ServerCommonData::Parse(*common)) {
                commonData = *c;
                AccountConnection::Of(world()).SetMatchProprtes(c->aiMatchCount,
                                                                c->matchSearchIntervalTime);
            }
        }
        // With the update notice up, neither the catalog nor the reward boxes are asked for, so
        // the load does not complete and the game does not go on behind the notice.
        if (updateStop) return;
    }
    SendCatalog();
    SetRewardBoxInfo();
}

void PlayerData::ShowUpdateNotice() {
    AccountScreens& screens = AccountScreens::Of(world());
    AccountScreens::NoticePopup notice;
    notice.message = screens.PopupText("HAS_UPDATE");
    notice.animate = true;
    Engine::Ref<PlayerData> self(this);
    notice.onConfirm = [self] {
        if (PlayerData* p = self.Get()) p->OnLinkAppStore();
    };
    screens.ShowNoticePopup(notice);
}

void PlayerData::SendCatalog() {
    if (!backend) return;
    backend->GetCatalogItems(
        PlayfabCatalogVersion,
        Handle<std::vector<Services::CatalogItem>>(&PlayerData::OnCompleteGetCatalogItems),
        RetryWith(&PlayerData::SendCatalog));
}

void PlayerData::OnCompleteGetCatalogItems(const std::vector<Services::CatalogItem>& items) {
    world().log.Info("OnCompleteGetCatalogItems " + std::to_string(items.size()) +
                     (items.empty() ? "" : " " + items.front().catalogVersion));
    const StoreProducts products = SetCatalogItems(items);
    Engine::Ref<PlayerData> self(this);
    PlayfabIAP* iap = PlayfabIAP::Instance();
    // The old subscription goes first, otherwise a second catalog load would call
    // OnInitializeSucceeded twice. The new one is in place before InitializePurchasing, so an
    // event raised during that call is not missed.
    iap->InitializeSucceeded.Remove(iapInitializeSucceeded);
    iapInitializeSucceeded = iap->InitializeSucceeded.Add([self] {
        if (PlayerData* p = self.Get()) p->OnInitializeSucceeded();
    });
    iap->InitializePurchasing(products);
    SetCompletePlayfabData(PlayfabPacket::GetCatalogItems);
    InventoryArchive::Instance()->ClearBadge();
    isFirstInventory = false;
    SendInventory();
}

void PlayerData::SendInventory() {
    if (!backend) return;
    Engine::Ref<PlayerData> self(this);
    backend->GetUserInventory(
        [self](const Services::InventoryResult& reply) {
            if (PlayerData* p = self.Get()) p->OnPrivateCompleteGetUserInventory(reply);
        },
        [self](const Services::BackendError& e) {
            if (PlayerData* p = self.Get()) p->OnPlayFabError(e);
        });
}

void PlayerData::OnPrivateCompleteGetUserInventory(const Services::InventoryResult& reply) {
    // A new account's starting items may not be granted yet: ask again a few times.
    if (reply.inventory.empty() && IsRetryPlayfabData(PlayfabPacket::GetUserInventory)) {
        world().log.Info("Inventory Resend");
        SendInventory();
        return;
    }
    OnCompleteGetUserInventory(reply);
    isFirstInventory = true;
    SetCompletePlayfabData(PlayfabPacket::GetUserInventory);
}

void PlayerData::SetRewardBoxInfo() {
    CloudRequest r;
    r.kind = "SetRewardBoxInfo";
    r.functionName = "SetRewardBoxInfo";
    r.generateEvent = true;
    Engine::Ref<PlayerData> self(this);
    r.onResult = [self](const CloudResult& reply) {
        if (PlayerData* p = self.Get()) p->OnSetRewardBoxInfo(reply);
    };
    SendCloudFunction(std::move(r));
}

void PlayerData::OnSetRewardBoxInfo(const CloudResult& reply) {
    if (reply.error) {
        world().log.Error("SetRewardBoxInfo : " + reply.error->stackTrace);
        return;
    }
    // Only the text "null" lets the load go on. The title-data step is marked here rather than
    // when the title data came, so that step also covers the reward box setup.
    if (ReplyReader::FromText(reply.functionResult).Text("result") != "null") return;
    world().log.Info("INIT REWARD INFO");
    SetCompletePlayfabData(PlayfabPacket::GetTitleData);
    SendReadOnlyData();
}

void PlayerData::SendReadOnlyData() {
    if (!backend) return;
    backend->GetUserReadOnlyData(
        PlayfabID(), {},
        Handle<Services::UserDataResult>(&PlayerData::OnCompleteGetUserReadOnlyData),
        RetryWith(&PlayerData::SendReadOnlyData));
}

void PlayerData::GetPlayfabUserDataComplete(const Services::UserDataResult& reply) {
    PlayerInfo& info = playerInfoData;
    // A missing score becomes 0, while the other numbers keep the value they had.
    info.score = IntegerRecord(reply, "Score", 0);
    info.winCount = IntegerRecord(reply, "Win", info.winCount);
    info.loseCount = IntegerRecord(reply, "Lose", info.loseCount);
    info.winningStreakCount = IntegerRecord(reply, "WinningStreak", info.winningStreakCount);
    info.bestLongHitDist = IntegerRecord(reply, "BestLongHit", info.bestLongHitDist);
    info.bestAddonDist = IntegerRecord(reply, "BestAddOn", info.bestAddonDist);
    if (FindRecord(reply, "Reviewconfirm")) isReviewConfirm = true;
    if (const std::string* progress = FindRecord(reply, "AchievementData"))
        AchievManager::Instance()->SetCompletedData(*progress);
    if (FindRecord(reply, "MailCount"))
        SocialScreens::Of(world()).SetMailCount(IntegerRecord(reply, "MailCount", 0));
    OnCompleteSelectItemIdGetUserData(reply);
    OnCompleteBuyProductGetUserData(reply);
    // Marked last: if this is the final open step, the closing chain runs inside this call and
    // needs the values above.
    SetCompletePlayfabData(PlayfabPacket::GetUserData);
}

void PlayerData::OnCompleteGetUserReadOnlyData(const Services::UserDataResult& reply) {
    if (reply.data.empty()) {
        world().log.Info("OnCompleteGetUserReadOnlyData Data NULL");
        return;
    }
    // Empty both for a missing record and for an unreadable time, so the callers below treat the
    // two alike.
    const auto time = [&](const char* key) -> std::optional<TimePoint> {
        const std::string* text = FindRecord(reply, key);
        return text ? ServerTime::Parse(*text) : std::nullopt;
    };
    freeBoxUpdateTime = time("FreeBox-UpdateTime").value_or(GetDateTime() - std::chrono::hours(12));
    isInitFreeBoxUpdateTime = true;
    for (const auto& [key, record] : reply.data) CheckAddShopData(key, record.value);
    if (const std::string* next = FindRecord(reply, "Shop-UpdateTime-1")) SetShopUpdateTime(*next);
    RewardPoint = IntegerRecord(reply, "RewardPointBox", 0);
    if (auto t = time("RewardPointBox-UpdateTime")) rewardPointBoxUpdateTime = *t;
    if (const std::string* fb = FindRecord(reply, "IsFBReward")) IsFBReward = IsTrueText(*fb);
    // Record names count from 1 and the lists from 0, so "RewardBox-1" fills index 0. Records
    // absent from the reply leave their entries as they are.
    for (int n = 1; n <= RewardBoxMax; ++n) {
        const std::string slot = "RewardBox-" + std::to_string(n);
        const size_t i = static_cast<size_t>(n - 1);
        if (const std::string* box = FindRecord(reply, slot)) listRewardBox[i] = *box;
        listPurchaseRewardBox[i] = IntegerRecord(reply, "RewardBoxPurchase-" + std::to_string(n),
                                                 listPurchaseRewardBox[i]);
        listRewardBoxAdCount[i] = IntegerRecord(reply, slot + "-AdTime", listRewardBoxAdCount[i]);
        listRewardBoxType[i] = IntegerRecord(reply, slot + "-Type", listRewardBoxType[i]);
        if (const std::string* add = FindRecord(reply, slot + "-AddBoxTime"))
            listRewardBoxAddtime[i] = *add;
        listRewardBoxTotalMin[i] =
            IntegerRecord(reply, slot + "-BoxTotlaMinTime", listRewardBoxTotalMin[i]);
    }
    for (const char* key : kShotOutBoxKeys)
        if (auto t = time(key)) dicShotOutBoxUpdateTimes[key] = *t;
    adMovieBoxCount = IntegerRecord(reply, "AdMovieBox-Count", adMovieBoxCount);
    if (const std::string* tut = FindRecord(reply, "IsTutorialComplete"))
        isTutorialComplete = IsTrueText(*tut);
    Engine::Ref<PlayerData> self(this);
    const auto page = [self](void (PlayerData::*handler)(const CloudResult&)) {
        return [self, handler](const CloudResult& r) {
            if (PlayerData* p = self.Get()) (p->*handler)(r);
        };
    };
    // On false the two shop steps are marked here, since the load completes only when every step
    // is marked.
    if (!UpdateTimeShop(page(&PlayerData::OnCompleteGetShopItemList1),
                        page(&PlayerData::OnCompleteGetShopItemList2))) {
        world().log.Info("OnCompleteGetUserReadOnlyData UpdateTimeShop false");
        SetCompletePlayfabData(PlayfabPacket::GetShopItemList1);
        SetCompletePlayfabData(PlayfabPacket::GetShopItemList2);
    }
    SetCompletePlayfabData(PlayfabPacket::GetUserReadOnlyData);
}

void PlayerData::SetCompletePlayfabData(PlayfabPacket step) {
    auto it = dicCompletePlayfabData.find(step);
    if (it != dicCompletePlayfabData.end()) {
        it->second = true;
        world().log.Info(std::string("SetCompletePlayfabData ") + PacketName(step));
    } else {
        world().log.Info("OnCompletePlayfabData invalid packet " +
                         std::to_string(static_cast<int>(step)));
    }
    AccountScreens& screens = AccountScreens::Of(world());
    // With seven steps each counts 7 * 0.01 = 0.07, so the steps alone reach 0.49 and completion
    // then sets 1.
    const float perStep = static_cast<float>(dicCompletePlayfabData.size()) * kProgressPerStep;
    int k = 1;
    // Walks the steps in table order and stops at the first unfinished one, so a later step that
    // finished early does not show yet. With the first two done, the bar is set to 0.07, 0.14 and
    // then 0.21 for the open third.
    for (const auto& [packet, done] : dicCompletePlayfabData) {
        loadProgress = std::max(loadProgress, static_cast<float>(k) * perStep);
        screens.SetLoadingProgress(static_cast<float>(k) * perStep);
        if (!done) return;
        ++k;
    }
    // A step marked again after the load has ended does not run the chain twice.
    if (loadCompleted) return;
    // Set before the calls below, so a step marked from inside them cannot start the chain again.
    loadCompleted = true;
    loadProgress = 1.f;
    screens.SetLoadingProgress(1.f);
    SocialScreens::Of(world()).FristLoginDailyReward();
    OnCompletePlayfabData();
}

bool PlayerData::IsRetryPlayfabData(PlayfabPacket step) {
    auto it = dicRetryPlayfabData.find(step);
    if (it == dicRetryPlayfabData.end()) return false;
    // The count before the call decides: 3, 2 and 1 each grant a retry, and the entry is erased
    // with the last, so a fourth call finds nothing and returns false.
    const int before = it->second;
    it->second = before - 1;
    world().log.Info("IsRetryPlayfabData " + std::to_string(it->second));
    if (before <= 1) dicRetryPlayfabData.erase(it);
    return true;
}

void PlayerData::OnCompletePlayfabData() {
    world().log.Info("OnCompletePlayfabData");
    ++loadCompleteCount;
    GetHotTimeReward();
    AchievManager::Instance()->Setup();
    // A first start's tutorial gift, which the tutorial's last words promise: its cards
    // open once granted.
    if (IsTutorialBox()) {
        Engine::Ref<PlayerData> self(this);
        GetTutorialBox([self](const std::string& result,
                              const std::optional<std::vector<std::string>>& ids) {
            if (PlayerData* p = self.Get(); p && result == "ok" && ids && !ids->empty())
                AccountScreens::Of(p->world()).DrawRewardScreen(*ids, 1);
        });
    }
    if (!IsGuest()) {
        AchievManager::Instance()->ReportAchievement(kLinkedAccountAchievement, nullptr);
        // IsFBReward comes from the read-only data, so the reward is asked for only while that
        // record does not mark it as given.
        if (loginType == ELoginType::Facebook && !IsFBReward) GetFacebookReward();
    }
    AccountScreens& screens = AccountScreens::Of(world());
    screens.HideWaitingPopup(false);
    screens.StartLogoFadeOut();
    // Then the other players: the flag, the friends, the own presence and the invitations.
    GetUserInfo();
    GetFriendList();
    UpdatePlayerState(EPlayerState::Idle, {});
    StartUpdateFriendMatched();
}

// ---- maintenance and version check ----

void PlayerData::GetMaintanenceTitleData(std::function<void()> callback) {
    // Kept in a member because the check may be sent several times before a reply comes; a second
    // caller replaces the first one's callback.
    onMaintanenceResult = std::move(callback);
    SendMaintanenceCheck();
}

void PlayerData::SendMaintanenceCheck() {
    if (!backend) return;
    backend->GetTitleData(
        {versionKey, "MaintanenceSkip", "Maintanence", "MaintanenceMsg"},
        Handle<std::map<std::string, std::string>>(&PlayerData::GetMaintanenceTitleDataComplete),
        RetryWith(&PlayerData::SendMaintanenceCheck));
}

void PlayerData::GetMaintanenceTitleDataComplete(const std::map<std::string, std::string>& data) {
    AccountScreens& screens = AccountScreens::Of(world());
    // The callback runs only when no notice is on the screen, so an update or maintenance notice
    // holds up whatever the caller does next.
    const auto finish = [&] {
        if (!screens.IsNoticePopupShown() && onMaintanenceResult) onMaintanenceResult();
        world().log.Info("GetMaintanenceTitleDataComplete");
    };
    if (!data.empty()) {
        // The order of the checks matters: a build without its version key gets the update notice
        // whatever the skip list says, and a build on the skip list does not get the maintenance
        // notice.
        if (!Find(data, versionKey)) {
            ShowUpdateNotice();
            return finish();
        }
        // A comma-separated list of version keys, compared exactly: "1.4-27-g,1.5-30-g" lets
        // 1.4-27-g in during maintenance, but a space after the comma would keep the second entry
        // from matching.
        if (const std::string* skip = Find(data, "MaintanenceSkip"); skip && !skip->empty()) {
            for (const auto& part : Split(*skip, ','))
                if (part == versionKey) return finish();
        }
        // Only the exact text "true" switches maintenance on, unlike the flags read with
        // IsTrueText.
        if (const std::string* on = Find(data, "Maintanence"); on && *on == "true") {
            AccountScreens::NoticePopup notice;
            const std::string* msg = Find(data, "MaintanenceMsg");
            notice.message = msg && !msg->empty() ? *msg : screens.PopupText("SERVER_MAINTANENCE");
            notice.animate = true;
            Engine::World* w = &world();
            notice.onConfirm = [w] { Services::Device::Of(*w).Quit(); };
            screens.ShowNoticePopup(notice);
        }
    }
    finish();
}

// ---- saving user data ----

void PlayerData::SavePlayfabUserData(const std::map<std::string, std::string>& data) {
    // Held in a member so that a retry can send it again; a later save replaces it, and a retry
    // still waiting then carries the newer data.
    pendingUserData = data;
    SendSaveUserData();
}

void PlayerData::SendSaveUserData() {
    if (!backend) return;
    Engine::Ref<PlayerData> self(this);
    backend->UpdateUserData(
        pendingUserData, Services::DataPermission::Public,
        [self](int64_t) {
            if (PlayerData* p = self.Get()) p->world().log.Info("Update User Data Compelete");
        },
        [self](const Services::BackendError& e) {
            if (PlayerData* p = self.Get()) p->ReportAndRetry(e, [p] { p->SendSaveUserData(); });
        });
}
