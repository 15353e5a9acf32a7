#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/BackendError.h"
#include "services/backend/BackendRecords.h"

namespace Services {

template <class T>
using ResultCallback = std::function<void(const T&)>;
using ErrorCallback = std::function<void(const BackendError&)>;

// Runs a piece of work later on the thread that owns the game (the World's
// dispatcher). Every reply of the client goes through it.
using MainThreadPoster = std::function<void(std::function<void()>)>;

struct Empty {};

// The back-end as the game sees it. Every call returns at once; exactly one of
// its two callbacks runs later, posted to the main thread, never inside the call.
// Calls other than the sign-ins need a signed-in session.
class IBackendClient {
public:
    virtual ~IBackendClient() = default;

    // Sign-in. createAccount: make an account when no account has the identity.
    virtual void LoginWithCustomId(const std::string& customId, bool createAccount,
                                   const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                                   ErrorCallback err) = 0;
    virtual void LoginWithDeviceId(const std::string& deviceId, bool createAccount,
                                   const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                                   ErrorCallback err) = 0;
    virtual void LoginWithSocialToken(const std::string& accessToken, bool createAccount,
                                      const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                                      ErrorCallback err) = 0;
    virtual void LoginWithGamesServiceCode(const std::string& serverAuthCode, bool createAccount,
                                           const LoginInfoRequest& info,
                                           ResultCallback<LoginResult> ok, ErrorCallback err) = 0;
    // Drops the session (the client forgets its credentials).
    virtual void ForgetCredentials() = 0;
    virtual bool IsSignedIn() const = 0;
    virtual std::string PlayerId() const = 0;

    // Linking. A link that another account holds is refused, never forced.
    virtual void LinkSocialToken(const std::string& accessToken, ResultCallback<Empty> ok,
                                 ErrorCallback err) = 0;
    virtual void LinkGamesServiceCode(const std::string& serverAuthCode, ResultCallback<Empty> ok,
                                      ErrorCallback err) = 0;
    virtual void UnlinkDeviceId(const std::string& deviceId, ResultCallback<Empty> ok,
                                ErrorCallback err) = 0;

    // Profile.
    virtual void UpdateDisplayName(const std::string& name, ResultCallback<std::string> ok,
                                   ErrorCallback err) = 0;
    virtual void UpdateAvatarUrl(const std::string& url, ResultCallback<Empty> ok,
                                 ErrorCallback err) = 0;
    virtual void GetAccountInfo(ResultCallback<AccountInfo> ok, ErrorCallback err) = 0;

    // Title data; empty keys: all.
    virtual void GetTitleData(const std::vector<std::string>& keys,
                              ResultCallback<std::map<std::string, std::string>> ok,
                              ErrorCallback err) = 0;

    // Player data. playerId empty: own account. Another player's data shows
    // only its public records; read-only data is written by the server alone.
    virtual void GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                             ResultCallback<UserDataResult> ok, ErrorCallback err) = 0;
    virtual void UpdateUserData(const std::map<std::string, std::string>& data,
                                std::optional<DataPermission> permission,
                                ResultCallback<int64_t> ok, ErrorCallback err) = 0;
    virtual void GetUserReadOnlyData(const std::string& playerId,
                                     const std::vector<std::string>& keys,
                                     ResultCallback<UserDataResult> ok, ErrorCallback err) = 0;

    // Catalog and inventory.
    virtual void GetCatalogItems(const std::string& catalogVersion,
                                 ResultCallback<std::vector<CatalogItem>> ok,
                                 ErrorCallback err) = 0;
    virtual void GetUserInventory(ResultCallback<InventoryResult> ok, ErrorCallback err) = 0;
    virtual void GetUserVirtualCurrency(ResultCallback<std::map<std::string, int>> ok,
                                        ErrorCallback err) = 0;
    virtual void ConsumeItem(const std::string& itemInstanceId, int consumeCount,
                             ResultCallback<ConsumeItemResult> ok, ErrorCallback err) = 0;
    // The price is what the player was shown; the server charges its own
    // catalog price and refuses when the two differ.
    virtual void PurchaseItem(const std::string& itemId, const std::string& virtualCurrency,
                              int price, const std::string& catalogVersion,
                              ResultCallback<PurchaseItemResult> ok, ErrorCallback err) = 0;

    // Friends.
    virtual void GetFriendsList(bool includeSocialFriends,
                                ResultCallback<std::vector<FriendInfo>> ok, ErrorCallback err) = 0;
    virtual void AddFriend(const std::string& friendPlayerId, ResultCallback<Empty> ok,
                           ErrorCallback err) = 0;
    virtual void RemoveFriend(const std::string& friendPlayerId, ResultCallback<Empty> ok,
                              ErrorCallback err) = 0;

    // Statistics and leaderboards (written by cloud functions only).
    virtual void GetPlayerStatistics(const std::vector<std::string>& names,
                                     ResultCallback<std::vector<StatisticValue>> ok,
                                     ErrorCallback err) = 0;
    virtual void GetLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                                ResultCallback<std::vector<LeaderboardEntry>> ok,
                                ErrorCallback err) = 0;
    virtual void GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                            ResultCallback<std::vector<LeaderboardEntry>> ok,
                                            ErrorCallback err) = 0;
    virtual void GetFriendLeaderboard(const std::string& statisticName, int startPosition,
                                      int maxResults,
                                      ResultCallback<std::vector<LeaderboardEntry>> ok,
                                      ErrorCallback err) = 0;
    // The player among their friends, the player's row in the middle.
    virtual void GetFriendLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                                  ResultCallback<std::vector<LeaderboardEntry>> ok,
                                                  ErrorCallback err) = 0;

    // Cloud functions. argumentJson: JSON text of the argument object, empty for
    // none. generateEvent unset leaves the service's default.
    virtual void ExecuteCloudFunction(const std::string& functionName,
                                      const std::string& argumentJson,
                                      std::optional<bool> generateEvent,
                                      ResultCallback<CloudFunctionResult> ok,
                                      ErrorCallback err) = 0;

    // Store receipts: platform "google" or "apple".
    virtual void ValidateReceipt(const std::string& platform, const std::string& receipt,
                                 const std::string& signature,
                                 ResultCallback<ReceiptValidationResult> ok, ErrorCallback err) = 0;
};

}  // namespace Services
