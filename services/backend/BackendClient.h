/*
 * Offers the back-end's operations (sign-in, linking, player data, shop, friends, leaderboards,
 * receipts) as typed calls, each with a success and an error callback. Underneath, Send takes an
 * operation name, a text body, a Decode that turns the reply text into a typed record, and the
 * error callback. Login is the private step for sign-ins, which differ in the identity they
 * present. The ticket and player id are the state that ties calls together: they have to be set by
 * a sign-in before calls that act for the player can be accepted.
 */
#pragma once
#include <memory>
#include <string>

#include "services/backend/IBackendClient.h"
#include "services/backend/IBackendTransport.h"

namespace Services {

// The game's back-end client over a transport. Keeps the session of the last
// sign-in and sends it with every call. Use it from one thread (the main
// thread); replies come back through the poster. Replies that arrive after
// the client is gone are dropped.
class BackendClient : public IBackendClient {
public:
    BackendClient(std::shared_ptr<IBackendTransport> transport, MainThreadPoster poster);
    ~BackendClient() override;

    void LoginWithCustomId(const std::string& customId, bool createAccount,
                           const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                           ErrorCallback err) override;
    void LoginWithDeviceId(const std::string& deviceId, bool createAccount,
                           const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                           ErrorCallback err) override;
    void LoginWithSocialToken(const std::string& accessToken, bool createAccount,
                              const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                              ErrorCallback err) override;
    void LoginWithGamesServiceCode(const std::string& serverAuthCode, bool createAccount,
                                   const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                                   ErrorCallback err) override;
    void ForgetCredentials() override;
    // Tests only that a ticket is held and does not ask the service. A ticket that has expired
    // there still counts as signed in here, and the next call that needs it can fail with
    // NotAuthenticated.
    bool IsSignedIn() const override { return !sessionTicket_.empty(); }
    // Returns a copy, so the caller's string does not change with a later sign-in. It is empty
    // until a first sign-in fills it.
    std::string PlayerId() const override { return playerId_; }

    void LinkSocialToken(const std::string& accessToken, ResultCallback<Empty> ok,
                         ErrorCallback err) override;
    void LinkGamesServiceCode(const std::string& serverAuthCode, ResultCallback<Empty> ok,
                              ErrorCallback err) override;
    void UnlinkDeviceId(const std::string& deviceId, ResultCallback<Empty> ok,
                        ErrorCallback err) override;
    void UpdateDisplayName(const std::string& name, ResultCallback<std::string> ok,
                           ErrorCallback err) override;
    void UpdateAvatarUrl(const std::string& url, ResultCallback<Empty> ok,
                         ErrorCallback err) override;
    void GetAccountInfo(ResultCallback<AccountInfo> ok, ErrorCallback err) override;
    void GetTitleData(const std::vector<std::string>& keys,
                      ResultCallback<std::map<std::string, std::string>> ok,
                      ErrorCallback err) override;
    // Takes a player id because another player's data can be asked for; UpdateUserData has no such
    // parameter, so a write goes to the player of the session.
    void GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                     ResultCallback<UserDataResult> ok, ErrorCallback err) override;
    // An unset permission is not the same as any DataPermission value: it lets the caller leave
    // the matter unstated instead of picking one by accident.
    void UpdateUserData(const std::map<std::string, std::string>& data,
                        std::optional<DataPermission> permission, ResultCallback<int64_t> ok,
                        ErrorCallback err) override;
    void GetUserReadOnlyData(const std::string& playerId, const std::vector<std::string>& keys,
                             ResultCallback<UserDataResult> ok, ErrorCallback err) override;
    void GetCatalogItems(const std::string& catalogVersion,
                         ResultCallback<std::vector<CatalogItem>> ok, ErrorCallback err) override;
    void GetUserInventory(ResultCallback<InventoryResult> ok, ErrorCallback err) override;
    void GetUserVirtualCurrency(ResultCallback<std::map<std::string, int>> ok,
                                ErrorCallback err) override;
    // Works on one owned item by its instance id, while PurchaseItem names a catalog entry by
    // itemId. Do not pass one id where the other is expected.
    void ConsumeItem(const std::string& itemInstanceId, int consumeCount,
                     ResultCallback<ConsumeItemResult> ok, ErrorCallback err) override;
    void PurchaseItem(const std::string& itemId, const std::string& virtualCurrency, int price,
                      const std::string& catalogVersion, ResultCallback<PurchaseItemResult> ok,
                      ErrorCallback err) override;
    void GetFriendsList(bool includeSocialFriends, ResultCallback<std::vector<FriendInfo>> ok,
                        ErrorCallback err) override;
    void AddFriend(const std::string& friendPlayerId, ResultCallback<Empty> ok,
                   ErrorCallback err) override;
    void RemoveFriend(const std::string& friendPlayerId, ResultCallback<Empty> ok,
                      ErrorCallback err) override;
    void GetPlayerStatistics(const std::vector<std::string>& names,
                             ResultCallback<std::vector<StatisticValue>> ok,
                             ErrorCallback err) override;
    void GetLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                        ResultCallback<std::vector<LeaderboardEntry>> ok,
                        ErrorCallback err) override;
    // Has no start position, unlike GetLeaderboard, and no player id either: the player it centres
    // on is the one the session stands for.
    void GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                    ResultCallback<std::vector<LeaderboardEntry>> ok,
                                    ErrorCallback err) override;
    void GetFriendLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                              ResultCallback<std::vector<LeaderboardEntry>> ok,
                              ErrorCallback err) override;
    void GetFriendLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                          ResultCallback<std::vector<LeaderboardEntry>> ok,
                                          ErrorCallback err) override;
    // The argument is JSON text already, so the caller does the encoding. generateEvent has three
    // states: true, false and not stated.
    void ExecuteCloudFunction(const std::string& functionName, const std::string& argumentJson,
                              std::optional<bool> generateEvent,
                              ResultCallback<CloudFunctionResult> ok, ErrorCallback err) override;
    void ValidateReceipt(const std::string& platform, const std::string& receipt,
                         const std::string& signature, ResultCallback<ReceiptValidationResult> ok,
                         ErrorCallback err) override;

    // Swaps the transport (tests; a settings change).
    void SetTransport(std::shared_ptr<IBackendTransport> transport) {
        // Replaces the transport alone. The ticket and player id stay, so calls through the new
        // transport carry the old session; if it leads to another service, sign in again.
        transport_ = std::move(transport);
    }

    // Reads a reply body into the caller's record and returns the delivery
    // to the success callback; throws when the body does not read.
    using Decode = std::function<std::function<void()>(const std::string&)>;

private:
    // Decode works in two steps so that reading and delivering stay apart. A body that does not
    // read throws before any delivery exists, so the success callback cannot run with a
    // half-filled record, and a failure to read can be told from an exception thrown inside the
    // caller's callback.
    void Send(const char* operation, std::string body, Decode decode, ErrorCallback err);
    // The four public sign-ins take the same parameters apart from the meaning of their one
    // identity string, so the operation and the key for that string are passed in here. Both are
    // plain pointers and must stay valid while in use, as string literals do.
    void Login(const char* operation, const char* identityKey, const std::string& identity,
               bool createAccount, const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
               ErrorCallback err);

    // Shared ownership: a transport that others also hold outlives this client or a swap by
    // SetTransport.
    std::shared_ptr<IBackendTransport> transport_;
    MainThreadPoster poster_;
    // A shared cell holding a pointer, not shared ownership of the client. A reply handler that
    // keeps a copy keeps only the cell alive, and can look in it to learn whether the client still
    // exists before touching it.
    std::shared_ptr<BackendClient*> self_;  // cleared on destruction
    // Empty means signed out; IsSignedIn rests on this alone.
    std::string sessionTicket_;
    std::string playerId_;
};

}  // namespace Services
