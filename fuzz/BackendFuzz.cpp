/*
 * Splits fuzz input at NUL bytes into up to sixteen requests and sends them in turn to one
 * back-end service. The first byte of each part chooses the operation and whether the player's
 * ticket goes along; the remaining bytes become the body, or a name and a body. Whatever is asked,
 * the reply must have a status from 200 to 599 and a JSON object as its body. The service and its
 * ticket are set up on the first call and shared by all later ones.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/json/JsonValue.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "services/backend/BackendService.h"

namespace GolfFuzz {

namespace {

// The service's operations, and one it does not have.
constexpr const char* kOperations[] = {
    "LoginWithCustomId",
    "LoginWithDeviceId",
    "LoginWithSocialToken",
    "LoginWithGamesServiceCode",
    "LinkSocialToken",
    "LinkGamesServiceCode",
    "UnlinkDeviceId",
    "UpdateDisplayName",
    "UpdateAvatarUrl",
    "GetAccountInfo",
    "GetTitleData",
    "GetUserData",
    "UpdateUserData",
    "GetUserReadOnlyData",
    "GetCatalogItems",
    "GetUserInventory",
    "GetUserVirtualCurrency",
    "ConsumeItem",
    "PurchaseItem",
    "GetFriendsList",
    "AddFriend",
    "RemoveFriend",
    "GetPlayerStatistics",
    "GetLeaderboard",
    "GetLeaderboardAroundPlayer",
    "GetFriendLeaderboard",
    "ExecuteCloudFunction",
    "ValidateReceipt",
    "NoSuchOperation",
};
constexpr size_t kOperationCount = sizeof kOperations / sizeof kOperations[0];
// Bounds the work of one input. Empty parts use up a turn as well, since the loop counts them
// before they are skipped.
constexpr int kMaxCalls = 16;

// One service for the whole run, with one signed-in player whose ticket the
// cases may use; what the cases store piles up as it would on a server.
struct Server {
    std::unique_ptr<Services::BackendService> service;
    std::string ticket;
    // Any failure here aborts the run, so no case is tried against a service that did not start or
    // without a usable ticket.
    Server() {
        Services::BackendServiceSettings settings;
        settings.dataFile = ":memory:";
        settings.contentFolder = (SourceDir() / "content" / "backend").string();
        settings.randomSeed = 7;
        service = std::make_unique<Services::BackendService>(settings);
        std::string error;
        Require(service->Start(&error), "the back-end starts");
        Services::BackendReply login = service->Handle(
            {"LoginWithCustomId", "", R"({"CustomId":"fuzz-player","CreateAccount":true})"});
        std::optional<Engine::JsonValue> body = Engine::JsonValue::Parse(login.body);
        Require(login.httpStatus == 200 && body, "the fuzz player signs in");
        ticket = (*body)["SessionTicket"].AsString();
        Require(!ticket.empty(), "a sign-in gives a ticket");
    }
};

}  // namespace

void BackendOne(const uint8_t* data, size_t size) {
    // Built on the first call and kept until the process ends, so start-up and sign-in happen once
    // and not for each input.
    static Server server;
    std::string_view rest = AsText(data, size);
    for (int call = 0; call < kMaxCalls && !rest.empty(); ++call) {
        size_t end = rest.find('\0');
        std::string_view part = rest.substr(0, end);
        // The last part has no NUL after it; leaving rest empty then ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (part.empty()) continue;
        const auto pick = static_cast<unsigned char>(part[0]);
        Services::BackendCall request;
        // The top bit set means the request goes out without a ticket, so both signed-in and
        // anonymous calls are reached.
        if (!(pick & 0x80)) request.sessionTicket = server.ticket;
        if ((pick & 0x7f) == 0x7f) {
            // Any name at all, up to the body's first brace.
            std::string_view named = part.substr(1);
            // Without a brace find gives npos, which min turns into the full length: the whole
            // text is the name and the body is empty.
            size_t brace = std::min(named.find('{'), named.size());
            request.operation = std::string(named.substr(0, brace));
            request.body = std::string(named.substr(brace));
        } else {
            // The remainder keeps any byte within the table. The letter A is 65, and 65 % 29 = 7
            // picks UpdateDisplayName, with the ticket because its top bit is clear.
            request.operation = kOperations[(pick & 0x7f) % kOperationCount];
            request.body = std::string(part.substr(1));
        }
        Services::BackendReply reply = server.service->Handle(request);
        Require(reply.httpStatus >= 200 && reply.httpStatus < 600, "every request is answered");
        std::optional<Engine::JsonValue> body = Engine::JsonValue::Parse(reply.body);
        Require(body && body->IsObject(), "every answer is a JSON object");
    }
}

}  // namespace GolfFuzz
