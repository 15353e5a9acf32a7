#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonValue.h"
#include "engine/routine/Routine.h"
#include "game/account/ELoginType.h"
#include "game/account/ItemDefine.h"
#include "game/account/MailInfoGroup.h"
#include "game/account/PlayerCountry.h"
#include "game/account/PlayerInfo.h"
#include "game/account/RankInfo.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardGrantData.h"
#include "game/account/ServerCommonData.h"
#include "game/core/EPlayerState.h"
#include "game/core/ERuleType.h"
#include "game/core/MapUIData.h"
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

    // The start-up steps behind the loading bar, in table order.
    enum class PlayfabPacket {
        GetUserData = 0,
        GetUserReadOnlyData = 1,
        GetShopItemList1 = 2,
        GetShopItemList2 = 3,
        GetUserInventory = 4,
        GetTitleData = 5,
        GetCatalogItems = 6,
        Count = 7,
    };
    static const char* PacketName(PlayfabPacket step);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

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
    // Fills the catalog, its custom data, key index and shop keys and the defaults; answers
    // the store products (store product id to its catalog items).
    using StoreProducts = std::map<std::string, std::vector<Services::CatalogItem>>;
    StoreProducts SetCatalogItems(const std::vector<Services::CatalogItem>& items);
    const Services::CatalogItem* GetCatalog(const std::string& itemId) const;
    std::optional<std::string> GetCatalogCustomData(const std::string& itemId,
                                                    const std::string& key) const;

    // Catalog, equipped items, wallet and shop lists (PlayerDataCatalog.cpp, PlayerDataShop.cpp).
    using ECategory = ItemDefine::ECategory;
    int GetCatalogCustomDataInt(const std::string& itemid, const std::string& key) const;
    float GetCatalogCustomDataFloat(const std::string& itemid, const std::string& key) const;
    std::string GetCatalogCustomDataByDisplayName(const std::string& displayName,
                                                  const std::string& key) const;
    std::string GetItemIdByDisplayName(const std::string& displayName) const;
    std::string GetCustomDataKey(const std::string& key) const;
    void AddCustomDataKey(const std::string& key, const std::string& id);
    void GetCatalogItemIdToBundleId(std::vector<std::string>& bundleIds,
                                    const std::string& itemid) const;
    std::optional<std::string> GetImageSprite(const std::string& name) const;
    std::string GetCatalogCustomDataGradeString(const std::string& ItemId) const;
    Engine::Color GetCatalogCustomDataGradeColor(const std::string& ItemId) const;
    int GetCatalogCustomDataGradeIndex(const std::string& ItemId) const;
    static std::string GetFakeCustomDataImageName(const std::string& itemId);
    bool IsDiscountItemID(const std::string& strItemID) const;
    std::string GetDiscountItemID(const std::string& strItemID) const;
    int GetDayOfWeek(const std::string& strDayOfWeek) const;
    void GetCatalogStats(std::map<std::string, float>& stats, const std::string& itemid) const;
    void GetCatalogStats(std::vector<float>& stats, const std::string& itemid) const;
    const std::string& GetDefaultDriver() const { return stringDefaultDriver; }
    const std::string& GetDefaultBall() const { return stringDefaultBall; }
    // The offline catalog of the tutorial played before sign-in.
    void SetTempCustomItem();
    void OnInitializeSucceeded();
    void OnRestoreCompleted();
    void OnRestoreFailed();

    const Services::CatalogItem* GetSelectCatalogItem(ECategory eCategory) const;
    void SetSelectItemId(const std::string& itemId, bool isSendPacket);
    void SetSelectItemId(ECategory eCategory, const std::string& itemId, bool isSendPacket);
    std::string GetSelectItemId(ECategory eCategory) const;
    bool ClearSelectItemId(ECategory eCategory);
    bool ClearSelectItemId(const std::string& itemId);
    void OnCompleteSelectItemIdGetUserData(const Services::UserDataResult& reply);

    void OnCompleteBuyProductGetUserData(const Services::UserDataResult& reply);
    bool IsBuyProduct(const std::string& productId) const;
    int GetBuyProductCount(const std::string& productId) const;
    void AddBuyProduct(const std::string& productId);
    // `errorCallback` runs after the shared error report when the save fails.
    void BuyProductUpdateUserData(std::function<void()> resultCallback,
                                  std::function<void()> errorCallback = {});

    void AddCoin(int value);
    void AddJewelry(int value);
    int GetJewelry() const { return Jewelry; }
    int GetCoin() const { return Coin; }
    bool CheckJewelry(int spendJewelry) const { return Jewelry >= spendJewelry; }
    bool CheckCoin(int spendCoin) const { return Coin >= spendCoin; }
    bool CheckBuyCoinVirtualCurrency(const Services::CatalogItem* item) const;
    bool CheckBuyJewelryVirtualCurrency(const Services::CatalogItem* item) const;
    static bool IsJewelryProduct(const Services::CatalogItem* item);
    void OnPrivateCompleteGetUserInventory(const Services::InventoryResult& reply);

    // The shop rotation: true when it was due and both pages were asked for.
    bool UpdateTimeShop();
    bool UpdateTimeShop(std::function<void(const CloudResult&)> resultCallback1,
                        std::function<void(const CloudResult&)> resultCallback2);
    bool CheckShopEvaluateRandom() const;
    void SetShopUpdateTime(const std::string& text);
    void OnCompleteGetShopItemList(const CloudResult& reply);
    void OnCompleteGetShopItemList1(const CloudResult& reply);
    void OnCompleteGetShopItemList2(const CloudResult& reply);
    void AddShopData(const std::string& key, const std::string& value);
    bool CheckAddShopData(const std::string& key, const std::string& value);
    std::string GetShopData(const std::string& key) const;
    void ShopVideoReward();
    void CompleteShopVideoReward(const CloudResult& reply);
    // An empty hook that senders call before a request.
    void StartCor() {}

    std::vector<std::string> catalogOrder;  // the catalog's ids in reply order
    std::map<std::string, std::string> dicCustomDataKeys;
    // The 24 shop slot keys from the start, then the catalog's shop keys.
    static std::map<std::string, std::string> ShopSlotKeys();
    std::map<std::string, std::string> dicShopData = ShopSlotKeys();
    std::vector<std::string> listShopCustomDatas{
        "BALLCARD",    "BALLPOPUP",   "COINCARD",     "JEWELRYCARD", "MEGADEAL",
        "GOLFTEECARD", "SUBSCRIBE-1", "NEWBIEPACK-1", "NEWBIEPACK-2"};
    std::vector<std::string> listStats{"WIND", "DISTANCE", "CONCENTRATION",
                                       "COINBONUS", "TIME", "BACKSPIN"};
    std::map<ECategory, std::string> selectItemIds{{ECategory::avatar, ""},
                                                   {ECategory::ball, ""},
                                                   {ECategory::driver, ""},
                                                   {ECategory::golftee, ""}};
    std::string stringDefaultDriver;
    std::string stringDefaultBall;
    // How often each store product was bought (decimal text).
    std::map<std::string, std::string> dicBuyProducts;
    // In-app purchases: the purchase service's events the mirror listens to (0: none), and
    // whether the mega deal and the two newbie packs can no longer be bought (their cards say).
    int iapInitializeSucceeded = 0, iapRestoreCompleted = 0, iapRestoreFailed = 0;
    bool isBuyMegaDeal = false, isBuyNewBie = false, isBuyNewBie2 = false;
    // The item pictures by sprite name, set with the scene.
    std::vector<std::string> ShopImagesList;
    bool isShopReward = false;
    bool isReadDataShopVideoReward = false;
    TimePoint shopInitTime{};
    bool isFirstInventory = false;

    // Defaults of the timers and slots.
    void LoadPlayerData();

    // Version key "{version}-{version code}-g" and the options popup's "{version}({code})".
    std::string GetVersion();
    std::string GetVersionUI();

    // The start-up load after sign-in: seven steps, then the completion chain.
    void LoadPlayfabUserData();
    void OnCompleteGetTitleData(const std::map<std::string, std::string>& data);
    void GetPlayfabUserDataComplete(const Services::UserDataResult& reply);
    void OnCompleteGetUserReadOnlyData(const Services::UserDataResult& reply);
    void OnCompleteGetCatalogItems(const std::vector<Services::CatalogItem>& items);
    void OnCompleteGetUserInventory(const Services::InventoryResult& reply);
    void SetCompletePlayfabData(PlayfabPacket step);
    bool IsRetryPlayfabData(PlayfabPacket step);
    void OnCompletePlayfabData();
    // The loading bar's value: 0.07 per leading finished step, 1 once all are done.
    float LoadProgress() const { return loadProgress; }
    bool IsLoadComplete() const { return loadCompleteCount > 0; }
    int LoadCompleteCount() const { return loadCompleteCount; }

    // The maintenance and version check before every game and on every return to the
    // main scene; the callback runs unless a notice stops the game.
    void GetMaintanenceTitleData(std::function<void()> callback);
    void GetMaintanenceTitleDataComplete(const std::map<std::string, std::string>& data);

    void OnLinkAppStore();
    void SetPlayerName(const std::string& name);
    void SetPlayerPicture(const std::string& picture);
    // User-data records with public permission.
    void SavePlayfabUserData(const std::map<std::string, std::string>& data);
    // Writes "/PlayerData.bytes".
    void SavePlayerData();

    const std::string& PlayfabID() const { return playerInfoData.playfabId; }
    void SetPlayfabID(const std::string& id) { playerInfoData.playfabId = id; }
    bool IsGuest() const { return loginType == ELoginType::Guest; }
    bool IsTestServer() const { return MatchVersion == "Test"; }

    // Settings of the build: the app's version text and its store page.
    std::string appVersion = "1.0.0";
    std::string storePackageId = "com.vantor.golf";

    // Fields.
    PlayerInfo playerInfoData;
    ELoginType loginType = ELoginType::None;
    std::vector<std::string> defualtProfilePictures{"profile_default_0", "profile_default_1"};
    std::string versionKey;
    std::vector<std::string> listTitleKeys;
    std::string MatchVersion;
    ServerCommonData commonData;
    std::map<PlayfabPacket, bool> dicCompletePlayfabData;
    std::map<PlayfabPacket, int> dicRetryPlayfabData;
    std::function<void()> onMaintanenceResult;
    bool IsFBReward = false;
    bool isReviewConfirm = false;
    bool isTutorialComplete = false;
    bool IsTutorialComplete = false;
    // Boxes and timers.
    static constexpr int RewardBoxMax = 4;
    static constexpr int RewardPointMax = 10;
    int RewardPoint = 0;
    TimePoint rewardPointBoxUpdateTime{};
    TimePoint freeBoxUpdateTime{};
    bool isInitFreeBoxUpdateTime = false;
    TimePoint shopUpdateTime{};
    std::vector<std::string> listRewardBox;
    std::vector<int> listRewardBoxType;
    std::vector<std::string> listRewardBoxAddtime;
    std::vector<int> listRewardBoxAdCount;
    std::vector<int> listRewardBoxTotalMin;
    std::vector<int> listPurchaseRewardBox;
    std::vector<int> listPurchaseRewardBoxCost;
    std::vector<int> listAdMovieBoxCoolTime;
    int adMovieBoxCount = 1;
    std::map<std::string, std::string> dicGameMovieShareURL;
    std::map<std::string, TimePoint> dicShotOutBoxUpdateTimes;
    // Reward boxes: the four slots, the point box, the free box, the chest, the shot-out
    // boxes of the challenges and the tutorial, the ad-movie box and the movie share.
    enum class RewardPlayfabState { None = 0, Unlock = 1, TimeClear = 2, Open = 3, Purchase = 4 };
    using ReplyCallback = std::function<void(const CloudResult&)>;
    // The reply's result word and the granted ids to show as cards (none: nothing granted).
    using ShotOutBoxCallback =
        std::function<void(const std::string&, const std::optional<std::vector<std::string>>&)>;
    void UnlockRewardBox(int index, ReplyCallback callback);
    void TimeClearRewardBox_0226(int index, int disCountReward, ReplyCallback callback);
    void OpenRewardBox(int index, ReplyCallback callback);
    void PurchaseRewardBox(int index, ReplyCallback callback);
    void TimeClearRewardBox(int index, ReplyCallback callback);
    void AddRewardBox(int localWinningStreak);
    void RewardBoxErrorInit();
    void OnCompleteRewardBox(const CloudResult& reply);
    void SubstractRewardBoxTimer(int boxIndex, std::function<void(int)> callback);
    void OnSubstractRewardBoxTimerComplete(const CloudResult& reply);
    std::string GetRewardBox(int index) const;
    int GetRewardAdTimerCount(int index) const;
    int GetRewardBoxCount() const { return RewardBoxMax; }
    int GetPurchaseRewardBox(int index) const;
    int GetPurchaseRewardBoxCoast(int index) const;
    bool IsUnlockRewardBox() const;
    int GetEmptyRewardBoxIndex() const;
    bool IsRewardBoxFull(int winningStreak) const;
    bool IsRewardBoxShow(int winningStreak) const;
    void SetRewardBox(int index, const std::string& state);
    void SetPurchaseRewardBox(int index, const std::string& text);
    void SetRewardBoxType(int index, int type);
    void SetRewardBoxAddTime(int index, const std::string& text);
    void SetRewardBoxAdCount(int index, int count);
    void SetRewardBoxTotalMin(int index, int minutes);
    void AddRewardPoint(int fairwayCount);
    void OnCompleteAddRewardPoint(const CloudResult& reply);
    bool IsRewardPointBoxTime() const;
    bool IsRewardPointBox() const { return RewardPoint >= RewardPointMax; }
    int GetRewardPoint() const { return RewardPoint; }
    void SetRewardPointBox(const std::string& text);
    void SetRewardPointBoxUpdateTime(const std::string& text);
    bool CheckFreeBox();
    void SetFreeBoxUpdateTime(const std::string& text);
    void BuyChestBox(int type);
    void OnCompleteChestBox(const CloudResult& reply);
    void SetShotOutBoxUpdateTime(const std::string& key, const std::string& time);
    TimePoint GetShotOutBoxUpdateTime(const std::string& key) const;
    bool IsShotOutBox(const std::string& key) const;
    bool IsEasyWarmUp() const { return IsShotOutBox("EasyWarmUp-UpdateTime"); }
    bool IsMovingBalloonBox() const { return IsShotOutBox("MovingBalloonBox-UpdateTime"); }
    bool IsCrossingRiverBox() const { return IsShotOutBox("CrossingRiverBox-UpdateTime"); }
    bool IsDesertHighwayBox() const { return IsShotOutBox("DesertHighwayBox-UpdateTime"); }
    TimePoint GetEasyWarmUpUpdateTime() const;
    TimePoint GetMovingBalloonBoxUpdateTime() const;
    TimePoint GetCrossingRiverBoxUpdateTime() const;
    TimePoint GetDesertHighwayBoxUpdateTime() const;
    bool IsTutorialBox() const { return !dicShotOutBoxUpdateTimes.count("TutorialBox-UpdateTime"); }
    bool IsMovieShare() const {
        return dicShotOutBoxUpdateTimes.count("MovieShare-UpdateTime") > 0;
    }
    void GetShotOutBox(const std::string& label, int iCount, ReplyCallback handler);
    void GetMovingBalloonBox(int iCount, ShotOutBoxCallback callback);
    void GetCrossingRiverBox(int iCount, ShotOutBoxCallback callback);
    void GetDesertHighwayBox(int iCount, ShotOutBoxCallback callback);
    void GetTutorialBox(ShotOutBoxCallback callback);
    void GetAdMovieBox(int iCommand, ShotOutBoxCallback callback);
    void OnCompleteGetShotOutBox(const CloudResult& reply);
    void OnCompleteAdMovieBox(const CloudResult& reply);
    void GetSingleRewardCoin(const std::string& strLable, int count,
                             std::function<void(const std::string&, int)> callback);
    void OnSingleRewardCoinComplete(const CloudResult& reply);
    void OnUpdateShotBoxTime(const std::string& label, int count, ShotOutBoxCallback callback);
    void OnUpdateShotOutBoxTime(const std::string& label, int count);
    std::chrono::milliseconds GetAdMovieBoxTime() const;
    std::chrono::milliseconds GetAdMovieBoxDayTime() const;
    bool IsAdMovieBox() const;
    void CheckAdMoiveBoxDay();
    bool IsAdMovieBoxDay();
    int GetAdMovieBoxCoolTime(int index) const;
    void SetAdMovieBoxCount(int count) { adMovieBoxCount = count; }
    int GetAdMovieBoxCount() const { return adMovieBoxCount; }
    void AdRewardBox();
    void OnCompleteAdRewardBox(const CloudResult& reply);
    bool IsActiveMovieShare() const;
    void OnClickGameMovieShareURL();
    void OnCompleteGameMovieShareURL(const CloudResult& reply);
    RewardPlayfabState rewardPlayfabState = RewardPlayfabState::None;
    int tempRewardBox_index = 0;
    int tempDisCountReward = 0;
    ReplyCallback tempResultCallBack;
    int tempSubstractRewardBoxTimerBoxIndex = 0;
    std::function<void(int)> onUpdateRewardAdTimer;
    int tempFairwayCount = 0;
    TimePoint limitDateTimeFreeBox{};
    int tempType = 0;
    int rewardType = 0;
    std::optional<RewardGrantData> chestData;
    std::map<std::string, ShotOutBoxCallback> dicShoutOutBoxCallBacks;
    std::string tempGetShotOutBoxLabel;
    int tempGetShotOutBoxiCount = 0;
    ReplyCallback tempGetShotOutBoxResultCallback;
    std::string tempGetSingleRewardCoinstrLabel;
    int tempGetSingleRewardCoincount = 0;
    std::function<void(const std::string&, int)> onSingleRewardResult;
    std::string tempOnUpdateShotOutBoxTimeStrLabel;
    int tempOnUpdateShotOutBoxTimeCount = 0;
    bool isAdMovieBoxPlayGame = false;
    bool isTestAd = false;
    std::function<void()> a;  // the home screen's refresh after the next ad-movie box
    std::optional<RewardGrantData> adRewardData;
    std::chrono::milliseconds timerSyncTimeSpan{0};
    std::string strLocalCheatDate;
    std::string strOldLocalCheatDate;
    std::optional<Engine::RoutineHandle> networkErrorCor;
    int Jewelry = 0;
    int Coin = 0;
    std::string PlayfabCatalogVersion;
    std::map<std::string, Services::CatalogItem> dicCatalogs;
    std::map<std::string, std::map<std::string, std::string>> dicCustomDatas;

    // ---- Matches and other players: economy, presence, sync data, distance leaderboard,
    // map rows, ranks and frames (PlayerDataMatch.cpp), country (PlayerDataCountry.cpp),
    // friends and the friend-match invitation (PlayerDataFriends.cpp).
    using RewardResult = std::map<std::string, int>;
    using SyncData = std::map<std::string, std::string>;
    void OnPayToEntryFee(const std::string& otherPlayFabId, const std::string& mapName,
                         bool isAllIn);
    // The callback gets the reply's "coin", "score" and "otherScore" that were present; the
    // latest caller's callback gets every reply.
    void GetReward(bool isWin, const std::string& mapName, bool isAllIn,
                   std::function<void(const RewardResult&)> resultCallback);
    void OnReturnEntryFee(const std::string& mapName, bool isAllIn);
    void UpdateOtherPlayerInfo(const std::string& otherPlayFabId, int otherPlayerScore,
                               const std::string& mapName, bool isAllIn,
                               std::function<void()> resultCallback);
    void OnUpdatePlayerScore(int score);
    // Presence: nothing is published before sign-in. One update is in flight at a time (a
    // later one would otherwise be overtaken by an earlier); what is set meanwhile goes next,
    // and each callback runs once its state or a newer one is published. The read gives the
    // state's name, empty when the reply has none.
    void UpdatePlayerState(EPlayerState state, std::function<void()> resultCallback);
    void GetPlayerState(const std::string& playFabId,
                        std::function<void(const std::string&)> resultCallback);
    // The match sync data (JSON of a Serialization<string,string>); without a callback the
    // read goes to the match flow manager.
    void UpdateSyncData(const std::string& strData, std::function<void()> resultCallback);
    void GetSyncData(const std::string& playfabId,
                     std::function<void(const SyncData&)> resultCallback = {});
    void UpdateDistanceLeaderboard(ERuleType ruleType, float bestDist, float totalDist);
    // Map rows by tee name (0 and empty when no row has it), and a random map a player may
    // enter (empty when none qualifies).
    int GetEntryFee(const std::string& teeName) const;
    std::string GetEnterSceneName(const std::string& teeName) const;
    std::string GetEnterTeeName(int score, int coin);
    std::string GetEnterTeeNameByScore(int score);
    std::string GetEnterTeeMapByEntryFee(int entryFee);
    // The 1-vs-1 map rows `GetEnterTeeName` draws from for this score and these coins: a
    // quick match is played on one of them, for its fee and its reward.
    std::vector<const MapUIData*> EnterableMaps(int score, int coin) const;
    // Badges and frames by sprite name.
    int GetScore() const { return playerInfoData.score; }
    std::string GetRankImage(int score) const;
    void SetGradeRankNumber(int value) { playerInfoData.gradeRankNumber = value; }
    std::string GetPictureFrame(int number) const;
    std::string GetMyPictureFrame() const {
        return GetPictureFrame(playerInfoData.gradeRankNumber);
    }
    // The country step after the start-up load, and the own country.
    void GetUserInfo();
    void CompleteGetUserInfo(const CloudResult& reply);
    void SetPlayerCountry(const std::string& code);
    // Friends and invitations.
    void GetFriendList();
    bool IsFriend(const std::string& playFabId) const;
    void DoFriendMatchRequest(const std::string& friendId);
    void SetUpdateFriendMatchInfo(const std::string& friendId, const std::string& data,
                                  std::function<void()> resultCallback);
    void StartUpdateFriendMatched();
    void GetFriendMatchedInfo();
    void StopUpdateSharedGroupData();
    bool IsPollingFriendMatch() const { return onUpdateSharedGroupData.has_value(); }
    void OnJoinFriendMatch();
    void GetFriendState(const std::string& playfabID,
                        std::function<void(const std::string&)> resultCallback);
    void OnJoinMatchFriend(const std::string& state);

    EPlayerState playerState = EPlayerState::None;
    bool presenceSending = false, presenceChanged = false;
    std::vector<std::function<void()>> presenceWaiting;
    void SendPlayerState();
    int CurrentEntryFee = 0;
    // The map card rows of the content's map table, read when the account starts.
    void LoadMapUIDatas();
    std::vector<MapUIData> mapUIDatas;
    std::vector<MapUIData> singleMapUIData;
    // Badges and frames the scenes would set; these are the game's own.
    // Ascending scores, row 0 the lowest badge.
    std::vector<RankInfo> rankInfoArr{{"badge_rank_1", 0.f},
                                      {"badge_rank_2", 300.f},
                                      {"badge_rank_3", 600.f},
                                      {"badge_rank_4", 1000.f},
                                      {"badge_rank_5", 1500.f}};
    // Index 0 the default frame, 1 to 3 those of grade ranks 1 to 3.
    std::vector<std::string> pictureFrames{"frame_picture", "frame_place_1", "frame_place_2",
                                           "frame_place_3"};
    PlayerCountry playerCountry = PlayerCountry::KR;
    std::vector<std::string> friendPlayFabIdList;
    std::string matchedFriendId;
    std::optional<Engine::RoutineHandle> onUpdateSharedGroupData;
    // Home map cards: the card last tapped and the chosen map.
    std::optional<::SelectedMapInfo> SelectedMapInfo;
    int mapSearchingIndex = 0;
    // When a challenge's box opens again (plain UTC), by the card's lock rule; none for a
    // rule that is not a challenge's.
    std::optional<TimePoint> ChallengeUpdateTime(EEntryfeeCheck check) const;
    bool IsChallengeOpen(EEntryfeeCheck check) const;
    // The home screen's mode menus.
    struct MenuUIData {
        std::string name;
        std::string runMode;
        std::string image;  // sprite name
    };
    std::vector<MenuUIData> proMenuUIDatas;
    std::vector<MenuUIData> championMenuUIDatas;

    // ---- achievements, hot-time and one-time rewards ----
    // Progress in percent (100 for a one-step achievement); the callback learns whether the
    // back-end took it.
    void ReportAchievement(const std::string& id, double progress,
                           std::function<void(bool)> resultCallback);
    // The reward of a completed achievement; the callback receives the back-end's word
    // ("success", "already", "failed"), the reward id and the amount granted.
    void GetAchievementReward(const std::string& achievementName, const std::string& rewardId,
                              const std::string& rewardAmount,
                              std::function<void(std::string, std::string, std::string)>
                                  resultCallback);
    void GetAchievementRewardComplete(const CloudResult& reply);
    void GetAchievementCount(std::function<void(int)> resultCallback);
    void GetHotTimeReward();
    void GetHotTimeRewardComplete(const CloudResult& reply);
    void GetFacebookReward();
    void OnFacebookRewardComplete(const CloudResult& reply);
    void SetTutorialComplete();
    void SetItemReward();
    void OnItemRewardComplete(const CloudResult& reply);
    void ResetUserData();
    std::string tempAchievementName, tempRewardId, tempRewardAmount;
    std::function<void(std::string, std::string, std::string)> onAchievRewardResult;
    std::string tempReportAchievement_id;
    double tempReportAchievement_progress = 0;
    std::function<void(bool)> tempReportAchievement_resultCallback;

    // ---- mail, review and mail-count requests ----
    void GetMail(std::function<void(std::optional<std::vector<MailInfoGroup>>)> resultCallback);
    void DeleteMail(const std::string& mailId);
    void ReciveCurrency(const std::string& type, const std::string& amount,
                        std::function<void(std::string, std::string)> resultCallback);
    void ReciveItem(const std::string& itemId, const std::string& amount,
                    std::function<void(std::vector<Services::ItemInstance>, std::string)>
                        resultCallback);
    void UpdateReviewConfirm();
    void UpdateMailCount(int count);
    // A get-inventory result carried in a reply, applied as a full inventory reply.
    static std::optional<Services::InventoryResult> ReadInventoryResult(
        const Engine::JsonValue& member);
    void ApplyInventoryReply(const Services::InventoryResult& inventory);
    std::function<void(std::optional<std::vector<MailInfoGroup>>)> onGetMailResult;
    std::string deleteMail_mailId;
    std::string tempReciveType, tempAmount;
    std::function<void(std::string, std::string)> onAddCurrencyResult;
    std::string tempReciveItemItemId, tempReciveItemAmount;
    std::function<void(std::vector<Services::ItemInstance>, std::string)> onGrantItemResult;
    // A cloud function of the reward and mail requests, kept under its own name; the reply
    // reaches `handler` while this component lives.
    void SendRewardFunction(const std::string& function, std::optional<Engine::JsonValue> arguments,
                            ErrorStyle style,
                            std::function<void(PlayerData&, const CloudResult&)> handler,
                            std::optional<bool> generateEvent = true);

    // ---- ads, analytics and attribution ----
    // The services' keys: settings of the build, empty unless it sets them, never logged.
    std::string FLURRY_API_KEY;
    std::string TENJIN_APP_KEY;
    int gameCount = 0;  // result screens since the last interstitial
    uint32_t uiTotalValueToDateInUSD = 0;
    void InitializeSDK();
    // Counts result screens and shows an interstitial on every fourth; the callback runs
    // when it has closed, at once on the other screens.
    void OnShowinterstitial(std::function<void(bool)> callback);
    void SetTotalValueToDateInUSD(std::optional<uint32_t> value);
    uint32_t GetTotalValueToDateInUSD() const { return uiTotalValueToDateInUSD; }
    bool IsTotalValueToDateInUSD() const { return uiTotalValueToDateInUSD != 0; }

    // ---- the match result screen, the review question and the coupon entry ----
    // The home screen's newbie-pack offer: 1 after a won match (the result screen sets
    // it), 2 once the offer has been shown.
    int todayWin = 0;
    // The coins cover the entry fee of another game on the current map.
    bool IsRematch() const;
    // Games played since the review question was last asked.
    int playGameCount = 0;
    // The back-end's answer to a coupon code: 0 granted, 1 or 2 taken already, 3 no such
    // code, -1 no answer; the gift as "GC-500" or "ITEM-{display name}-{amount}", and the
    // mail that holds it until it is claimed.
    void UseCoupon(const std::string& code,
                   std::function<void(int, std::string, std::string)> resultCallback);

private:
    void SendTitleData();
    void SendUserData();
    void SendReadOnlyData();
    void SendCatalog();
    void SendInventory();
    void SendMaintanenceCheck();
    void SendSaveUserData();
    void SetRewardBoxInfo();
    void OnSetRewardBoxInfo(const CloudResult& reply);
    void SendShopItemList(int page, std::function<void(const CloudResult&)> onResult);
    void SendSelectItemIdUpdate(ECategory eCategory);
    void ShowUpdateNotice();
    // Reports a failed step request and asks again after 1 s.
    void ReportAndRetry(const Services::BackendError& error, std::function<void()> again);
    Services::ErrorCallback RetryWith(void (PlayerData::*send)());
    // A reply handler that runs while this component lives.
    template <class T>
    Services::ResultCallback<T> Handle(void (PlayerData::*handler)(const T&)) {
        Engine::Ref<PlayerData> self(this);
        return [self, handler](const T& reply) {
            if (PlayerData* p = self.Get()) (p->*handler)(reply);
        };
    }
    Engine::Routine DelayCor(std::function<void()> action);
    int IntegerRecord(const Services::UserDataResult& reply, const std::string& key, int def);

    float loadProgress = 0.f;
    int loadCompleteCount = 0;
    bool loadCompleted = false;
    std::map<std::string, std::string> pendingUserData;

    void Dispatch(const std::string& kind);
    void OnRequestFailed(const std::string& kind, const Services::BackendError& error,
                         double sentAt);
    Engine::Routine RetryCor(std::string kind);
    Engine::Routine networkError();
    void ApplyTestDate();

    std::map<std::string, CloudRequest> savedRequests;
    std::map<std::string, int> sendCounts;

    // Matches and other players. A request with an empty argument object whose reply goes
    // to `handler` (when given) while this mirror lives.
    CloudRequest Request(std::string kind, std::string functionName,
                         std::optional<bool> generateEvent,
                         void (PlayerData::*handler)(const CloudResult&) = nullptr);
    void OnPayToEntryFeeComplete(const CloudResult& reply);
    void GetRewardComplete(const CloudResult& reply);
    void OnUpdateRewardComplete(const CloudResult& reply);
    void OnUpdateOtherPlayerInfoComplete(const CloudResult& reply);
    void AddMatchCoin(const ReplyReader& reader);
    void ApplyMatchScore(const ReplyReader& reader, RewardResult* result);
    // A refused fee or reward: the popup of the text `key`, shown only in a paid game.
    void ShowMatchErrorPopup(const std::string& key);
    bool IsPaidGame(const std::string& mapName, bool isAllIn) const;
    void ShowRefusalOnlyIfPaid(CloudRequest& request, const std::string& mapName,
                               bool isAllIn);
    std::string DrawMap(const std::function<bool(const MapUIData&)>& candidate);
    Engine::Routine UpdateFriendMatched();
    std::function<void(const RewardResult&)> onRewardResult;
    // One reward reply is applied per paid game: a watchdog's resend gets the same answer.
    bool matchRewardApplied = false;
    std::function<void()> updateOtherPlayerInfoResult;
    std::function<void(const std::string&)> onPlayerStateResult;
};
