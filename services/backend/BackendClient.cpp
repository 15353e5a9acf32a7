/*
 * Turns backend requests into JSON calls and their replies into typed results. A request method
 * builds a body, picks a decoder and gives both to Send, which adds the session ticket, passes the
 * call to the transport and brings the reply back through poster_, where the success or the error
 * callback runs. A sign-in reply stores the ticket that later calls carry, so calls needing a
 * session must wait for it. The shared cell self_ holds the client's address until the destructor
 * clears it, which lets a late reply notice that its client is gone.
 */
#include "services/backend/BackendClient.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/backend/RecordCodec.h"

namespace Services {

using nlohmann::json;

namespace {

// Sorts a failed call into three cases. Status 0 means no HTTP reply came, so the transport's text
// is the message. A JSON body with an integer ErrorCode is the service's own error, its name
// filled in from the code if "Error" is missing. Anything else is BadReply: a 502 with an HTML
// page gives BadReply with httpStatus 502.
BackendError ErrorFromReply(const BackendReply& reply) {
    if (reply.httpStatus == 0)
        return BackendError::Make(BackendErrorCode::ConnectionError,
                                  reply.transportError.empty() ? "no reply" : reply.transportError);
    json j = ParseJson(reply.body);
    BackendError e;
    if (j.is_object() && j.contains("ErrorCode") && j["ErrorCode"].is_number_integer()) {
        e.code = static_cast<BackendErrorCode>(j["ErrorCode"].get<int>());
        e.name = j.value("Error", std::string(BackendErrorName(e.code)));
        e.message = j.value("Message", std::string());
    } else {
        e = BackendError::Make(BackendErrorCode::BadReply, "unreadable error reply");
    }
    e.httpStatus = reply.httpStatus;
    return e;
}

// The return statement converts through the to_json that nlohmann finds for LoginInfoRequest.
json InfoJson(const LoginInfoRequest& info) {
    return info;
}

// The reply's JSON; a reply that does not read, or nests too deep, throws.
json ReadReply(const std::string& body) {
    // ParseJson marks unreadable text as discarded instead of throwing. The throw must be a
    // json::exception, because that is the only type Send turns into a BadReply error; another
    // type would escape from the posted function.
    json j = ParseJson(body);
    if (j.is_discarded()) throw json::other_error::create(501, "unreadable reply", nullptr);
    return j;
}

}  // namespace

// The cell self_ is shared so that callbacks can hold a weak reference to it instead of a bare
// pointer to the client. A missing poster is refused at construction, since no reply could be
// delivered without one.
BackendClient::BackendClient(std::shared_ptr<IBackendTransport> transport, MainThreadPoster poster)
    : transport_(std::move(transport)),
      poster_(std::move(poster)),
      self_(std::make_shared<BackendClient*>(this)) {
    if (!poster_) throw std::invalid_argument("BackendClient needs a main-thread poster");
}

// Pending replies see the null and stop. The cell has no lock of its own, so the client must be
// destroyed on the thread where the poster runs its functions.
BackendClient::~BackendClient() {
    *self_ = nullptr;
}

// Every request that reaches the transport passes through here. After the reply either err runs,
// or decode and then the function it returned; if the client is destroyed first, neither callback
// is called.
void BackendClient::Send(const char* operation, std::string body, Decode decode,
                         ErrorCallback err) {
    // The ticket is taken as it stands at the call and is empty before the first sign-in.
    BackendCall call{operation, sessionTicket_, std::move(body)};
    // The callbacks below capture this weak reference and a copy of the poster, never the client
    // itself, so the transport may answer from another thread or after the client's end.
    std::weak_ptr<BackendClient*> weak = self_;
    MainThreadPoster poster = poster_;
    // The lambda is mutable because it moves decode, err and the reply onward. That empties its
    // captures, so the transport must call it no more than once.
    transport_->Send(std::move(call), [weak, poster, decode = std::move(decode),
                                       err = std::move(err)](BackendReply reply) mutable {
        poster(
            [weak, reply = std::move(reply), decode = std::move(decode), err = std::move(err)]() {
                // Both tests are needed: lock fails once the cell is freed, and the inner pointer
                // is null when the client has gone but something still holds the cell.
                auto alive = weak.lock();
                if (!alive || !*alive) return;  // the client went away meanwhile
                // Only 200 counts as success; a 204 without a body, for example, ends up in
                // ErrorFromReply as a BadReply.
                if (reply.httpStatus != 200) {
                    if (err) err(ErrorFromReply(reply));
                    return;
                }
                // A reply that does not read is an error of its own; the success
                // callback runs outside the guard, so its own faults are not misread.
                std::function<void()> deliver;
                // Covers unreadable text, a missing member and a value of the wrong type, which
                // nlohmann reports as subtypes of json::exception. Other exceptions pass through.
                try {
                    deliver = decode(reply.body);
                } catch (const json::exception& e) {
                    if (err) err(BackendError::Make(BackendErrorCode::BadReply, e.what()));
                    return;
                }
                // Decoding has succeeded in full by now, so the success callback never sees a
                // half-read value.
                deliver();
            });
    });
}

namespace {
// Decodes T from the body (or its member) and hands it to ok.
template <class T>
BackendClient::Decode Decoder(ResultCallback<T> ok, const char* member = nullptr) {
    // Works in two steps: the outer function parses and converts and may throw, the inner one only
    // hands over the finished value. With member "Friends", a body {"Friends": []} gives an empty
    // list, while {} makes at() throw and ends as BadReply. The member pointer is kept until the
    // reply comes, so it must point to text that lives that long, as the string literals used here
    // do.
    return [ok = std::move(ok), member](const std::string& body) -> std::function<void()> {
        json j = ReadReply(body);
        T value = member ? j.at(member).get<T>() : j.get<T>();
        return [ok, value = std::move(value)] {
            if (ok) ok(value);
        };
    };
}

// The content is ignored, but the body must still be readable JSON; a 200 with a broken body is
// reported as an error and not as success.
BackendClient::Decode EmptyDecoder(ResultCallback<Empty> ok) {
    return [ok = std::move(ok)](const std::string& body) -> std::function<void()> {
        ReadReply(body);
        return [ok] {
            if (ok) ok(Empty{});
        };
    };
}
}  // namespace

// Shared by the four sign-ins, which differ only in the operation and in identityKey, the body
// field that carries the identity. With "DeviceId" and "abc" the body holds "DeviceId": "abc" next
// to CreateAccount and InfoRequest.
void BackendClient::Login(const char* operation, const char* identityKey,
                          const std::string& identity, bool createAccount,
                          const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                          ErrorCallback err) {
    json body{
        {identityKey, identity}, {"CreateAccount", createAccount}, {"InfoRequest", InfoJson(info)}};
    std::weak_ptr<BackendClient*> weak = self_;
    Send(
        operation, body.dump(),
        [weak, ok = std::move(ok)](const std::string& text) -> std::function<void()> {
            LoginResult result = ReadReply(text).get<LoginResult>();
            // Thrown before anything is stored, so a sign-in without a session leaves the former
            // ticket and player id in place and reaches err as BadReply.
            if (result.sessionTicket.empty())
                throw json::other_error::create(501, "sign-in reply without a session", nullptr);
            // Stored while decoding, ahead of the success callback, so that ok can send further
            // calls with the new ticket at once. The client is reached through the weak cell, as
            // in Send.
            if (auto alive = weak.lock(); alive && *alive) {
                (*alive)->sessionTicket_ = result.sessionTicket;
                (*alive)->playerId_ = result.playerId;
            }
            return [ok, result] {
                if (ok) ok(result);
            };
        },
        std::move(err));
}

void BackendClient::LoginWithCustomId(const std::string& customId, bool createAccount,
                                      const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                                      ErrorCallback err) {
    Login("LoginWithCustomId", "CustomId", customId, createAccount, info, std::move(ok),
          std::move(err));
}

void BackendClient::LoginWithDeviceId(const std::string& deviceId, bool createAccount,
                                      const LoginInfoRequest& info, ResultCallback<LoginResult> ok,
                                      ErrorCallback err) {
    Login("LoginWithDeviceId", "DeviceId", deviceId, createAccount, info, std::move(ok),
          std::move(err));
}

void BackendClient::LoginWithSocialToken(const std::string& accessToken, bool createAccount,
                                         const LoginInfoRequest& info,
                                         ResultCallback<LoginResult> ok, ErrorCallback err) {
    Login("LoginWithSocialToken", "AccessToken", accessToken, createAccount, info, std::move(ok),
          std::move(err));
}

void BackendClient::LoginWithGamesServiceCode(const std::string& serverAuthCode, bool createAccount,
                                              const LoginInfoRequest& info,
                                              ResultCallback<LoginResult> ok, ErrorCallback err) {
    Login("LoginWithGamesServiceCode", "ServerAuthCode", serverAuthCode, createAccount, info,
          std::move(ok), std::move(err));
}

// Works on this device only and sends nothing to the service. Calls sent from now on carry an
// empty ticket; a sign-in still waiting for its reply will fill both values again when it
// succeeds.
void BackendClient::ForgetCredentials() {
    sessionTicket_.clear();
    playerId_.clear();
}

// Linking keeps the present session: the reply changes neither the ticket nor the player id. The
// double braces matter, as nlohmann reads a list of pairs that start with a text as an object,
// here {"AccessToken": "..."}.
void BackendClient::LinkSocialToken(const std::string& accessToken, ResultCallback<Empty> ok,
                                    ErrorCallback err) {
    Send("LinkSocialToken", json{{"AccessToken", accessToken}}.dump(), EmptyDecoder(std::move(ok)),
         std::move(err));
}

void BackendClient::LinkGamesServiceCode(const std::string& serverAuthCode,
                                         ResultCallback<Empty> ok, ErrorCallback err) {
    Send("LinkGamesServiceCode", json{{"ServerAuthCode", serverAuthCode}}.dump(),
         EmptyDecoder(std::move(ok)), std::move(err));
}

void BackendClient::UnlinkDeviceId(const std::string& deviceId, ResultCallback<Empty> ok,
                                   ErrorCallback err) {
    Send("UnlinkDeviceId", json{{"DeviceId", deviceId}}.dump(), EmptyDecoder(std::move(ok)),
         std::move(err));
}

// The success callback gets the name from the reply, not the argument, so callers should show that
// one. The text must be valid UTF-8, because dump() throws on anything else, straight out of this
// call and not through err.
void BackendClient::UpdateDisplayName(const std::string& name, ResultCallback<std::string> ok,
                                      ErrorCallback err) {
    Send("UpdateDisplayName", json{{"DisplayName", name}}.dump(),
         Decoder<std::string>(std::move(ok), "DisplayName"), std::move(err));
}

void BackendClient::UpdateAvatarUrl(const std::string& url, ResultCallback<Empty> ok,
                                    ErrorCallback err) {
    Send("UpdateAvatarUrl", json{{"AvatarUrl", url}}.dump(), EmptyDecoder(std::move(ok)),
         std::move(err));
}

// There are no arguments, but the body is still a JSON object; the session ticket is what ties the
// call to an account.
void BackendClient::GetAccountInfo(ResultCallback<AccountInfo> ok, ErrorCallback err) {
    Send("GetAccountInfo", "{}", Decoder<AccountInfo>(std::move(ok)), std::move(err));
}

// All values under "Data" must be texts. A single number or object among them makes the conversion
// throw, and the whole reply becomes BadReply.
void BackendClient::GetTitleData(const std::vector<std::string>& keys,
                                 ResultCallback<std::map<std::string, std::string>> ok,
                                 ErrorCallback err) {
    Send("GetTitleData", json{{"Keys", keys}}.dump(),
         Decoder<std::map<std::string, std::string>>(std::move(ok), "Data"), std::move(err));
}

void BackendClient::GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                ResultCallback<UserDataResult> ok, ErrorCallback err) {
    Send("GetUserData", json{{"PlayerId", playerId}, {"Keys", keys}}.dump(),
         Decoder<UserDataResult>(std::move(ok)), std::move(err));
}

// Without a permission the field is left out, which is not the same as sending "Private". One key
// made public gives {"Data": {"k": "v"}, "Permission": "Public"}. The callback receives the
// DataVersion of the reply, not the data.
void BackendClient::UpdateUserData(const std::map<std::string, std::string>& data,
                                   std::optional<DataPermission> permission,
                                   ResultCallback<int64_t> ok, ErrorCallback err) {
    json body{{"Data", data}};
    if (permission)
        body["Permission"] = *permission == DataPermission::Public ? "Public" : "Private";
    Send("UpdateUserData", body.dump(), Decoder<int64_t>(std::move(ok), "DataVersion"),
         std::move(err));
}

// Same body and result type as GetUserData; the operation name alone selects the read-only values.
void BackendClient::GetUserReadOnlyData(const std::string& playerId,
                                        const std::vector<std::string>& keys,
                                        ResultCallback<UserDataResult> ok, ErrorCallback err) {
    Send("GetUserReadOnlyData", json{{"PlayerId", playerId}, {"Keys", keys}}.dump(),
         Decoder<UserDataResult>(std::move(ok)), std::move(err));
}

void BackendClient::GetCatalogItems(const std::string& catalogVersion,
                                    ResultCallback<std::vector<CatalogItem>> ok,
                                    ErrorCallback err) {
    Send("GetCatalogItems", json{{"CatalogVersion", catalogVersion}}.dump(),
         Decoder<std::vector<CatalogItem>>(std::move(ok), "Catalog"), std::move(err));
}

void BackendClient::GetUserInventory(ResultCallback<InventoryResult> ok, ErrorCallback err) {
    Send("GetUserInventory", "{}", Decoder<InventoryResult>(std::move(ok)), std::move(err));
}

// Reads only the "VirtualCurrency" member, a map from currency code to amount; use
// GetUserInventory when the items are needed too.
void BackendClient::GetUserVirtualCurrency(ResultCallback<std::map<std::string, int>> ok,
                                           ErrorCallback err) {
    Send("GetUserVirtualCurrency", "{}",
         Decoder<std::map<std::string, int>>(std::move(ok), "VirtualCurrency"), std::move(err));
}

// Takes the id of one owned instance, not the catalog's item id that PurchaseItem takes.
void BackendClient::ConsumeItem(const std::string& itemInstanceId, int consumeCount,
                                ResultCallback<ConsumeItemResult> ok, ErrorCallback err) {
    Send("ConsumeItem",
         json{{"ItemInstanceId", itemInstanceId}, {"ConsumeCount", consumeCount}}.dump(),
         Decoder<ConsumeItemResult>(std::move(ok)), std::move(err));
}

// The four values go out as the caller gave them. A refusal arrives through err, with the
// service's own code when the reply has one.
void BackendClient::PurchaseItem(const std::string& itemId, const std::string& virtualCurrency,
                                 int price, const std::string& catalogVersion,
                                 ResultCallback<PurchaseItemResult> ok, ErrorCallback err) {
    Send("PurchaseItem",
         json{{"ItemId", itemId},
              {"VirtualCurrency", virtualCurrency},
              {"Price", price},
              {"CatalogVersion", catalogVersion}}
             .dump(),
         Decoder<PurchaseItemResult>(std::move(ok)), std::move(err));
}

void BackendClient::GetFriendsList(bool includeSocialFriends,
                                   ResultCallback<std::vector<FriendInfo>> ok, ErrorCallback err) {
    Send("GetFriendsList", json{{"IncludeSocialFriends", includeSocialFriends}}.dump(),
         Decoder<std::vector<FriendInfo>>(std::move(ok), "Friends"), std::move(err));
}

void BackendClient::AddFriend(const std::string& friendPlayerId, ResultCallback<Empty> ok,
                              ErrorCallback err) {
    Send("AddFriend", json{{"FriendPlayerId", friendPlayerId}}.dump(), EmptyDecoder(std::move(ok)),
         std::move(err));
}

void BackendClient::RemoveFriend(const std::string& friendPlayerId, ResultCallback<Empty> ok,
                                 ErrorCallback err) {
    Send("RemoveFriend", json{{"FriendPlayerId", friendPlayerId}}.dump(),
         EmptyDecoder(std::move(ok)), std::move(err));
}

void BackendClient::GetPlayerStatistics(const std::vector<std::string>& names,
                                        ResultCallback<std::vector<StatisticValue>> ok,
                                        ErrorCallback err) {
    Send("GetPlayerStatistics", json{{"StatisticNames", names}}.dump(),
         Decoder<std::vector<StatisticValue>>(std::move(ok), "Statistics"), std::move(err));
}

// Position and count are passed on unchanged: 20 and 10 are sent as "StartPosition": 20 and
// "MaxResultsCount": 10. Fewer entries, or none, are still a success.
void BackendClient::GetLeaderboard(const std::string& statisticName, int startPosition,
                                   int maxResults, ResultCallback<std::vector<LeaderboardEntry>> ok,
                                   ErrorCallback err) {
    Send("GetLeaderboard",
         json{{"StatisticName", statisticName},
              {"StartPosition", startPosition},
              {"MaxResultsCount", maxResults}}
             .dump(),
         Decoder<std::vector<LeaderboardEntry>>(std::move(ok), "Leaderboard"), std::move(err));
}

// Sends no start position, unlike GetLeaderboard, and no player id either; only the session ticket
// tells whose surroundings are wanted.
void BackendClient::GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                               ResultCallback<std::vector<LeaderboardEntry>> ok,
                                               ErrorCallback err) {
    Send("GetLeaderboardAroundPlayer",
         json{{"StatisticName", statisticName}, {"MaxResultsCount", maxResults}}.dump(),
         Decoder<std::vector<LeaderboardEntry>>(std::move(ok), "Leaderboard"), std::move(err));
}

void BackendClient::GetFriendLeaderboardAroundPlayer(
    const std::string& statisticName, int maxResults,
    ResultCallback<std::vector<LeaderboardEntry>> ok, ErrorCallback err) {
    Send("GetFriendLeaderboardAroundPlayer",
         json{{"StatisticName", statisticName}, {"MaxResultsCount", maxResults}}.dump(),
         Decoder<std::vector<LeaderboardEntry>>(std::move(ok), "Leaderboard"), std::move(err));
}

// Body and decoding match GetLeaderboard, so a change to the paging fields has to be made in both.
void BackendClient::GetFriendLeaderboard(const std::string& statisticName, int startPosition,
                                         int maxResults,
                                         ResultCallback<std::vector<LeaderboardEntry>> ok,
                                         ErrorCallback err) {
    Send("GetFriendLeaderboard",
         json{{"StatisticName", statisticName},
              {"StartPosition", startPosition},
              {"MaxResultsCount", maxResults}}
             .dump(),
         Decoder<std::vector<LeaderboardEntry>>(std::move(ok), "Leaderboard"), std::move(err));
}

void BackendClient::ExecuteCloudFunction(const std::string& functionName,
                                         const std::string& argumentJson,
                                         std::optional<bool> generateEvent,
                                         ResultCallback<CloudFunctionResult> ok,
                                         ErrorCallback err) {
    // Ordered: the arguments travel in the order the caller wrote them.
    nlohmann::ordered_json body{{"FunctionName", functionName}};
    // Empty text means a call without arguments, and FunctionParameter is then left out. Any other
    // text must be a JSON object.
    if (!argumentJson.empty()) {
        // A plain json object would sort its keys, sending {"b": 1, "a": 2} with "a" first. Text
        // that breaks off, like {"a":, and valid JSON of another kind, like [1], are both refused
        // below.
        nlohmann::ordered_json args = ParseOrderedJson(argumentJson);
        if (args.is_discarded() || !args.is_object()) {
            // Refused here, but still answered later like every other call.
            poster_([err = std::move(err)] {
                if (err)
                    err(BackendError::Make(BackendErrorCode::InvalidParams,
                                           "the argument object is not a JSON object"));
            });
            return;
        }
        body["FunctionParameter"] = args;
    }
    // Left out when the caller has no preference, which differs from sending false.
    if (generateEvent) body["GenerateEvent"] = *generateEvent;
    Send("ExecuteCloudFunction", DumpJson(body), Decoder<CloudFunctionResult>(std::move(ok)),
         std::move(err));
}

// The receipt travels as a text even when it is JSON itself: {"a":1} is sent as "{\"a\":1}", so
// its characters and key order reach the service unchanged.
void BackendClient::ValidateReceipt(const std::string& platform, const std::string& receipt,
                                    const std::string& signature,
                                    ResultCallback<ReceiptValidationResult> ok, ErrorCallback err) {
    Send("ValidateReceipt",
         json{{"Platform", platform}, {"Receipt", receipt}, {"Signature", signature}}.dump(),
         Decoder<ReceiptValidationResult>(std::move(ok)), std::move(err));
}

}  // namespace Services
