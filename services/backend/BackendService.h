#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/backend/BackendError.h"
#include "services/backend/BackendRecords.h"
#include "services/backend/IBackendTransport.h"

namespace Services {

class TitleContent;
class CloudFunctionRegistry;

struct BackendServiceSettings {
    // SQLite file of the per-player data; ":memory:" keeps it in memory.
    std::string dataFile = "backend.sqlite";
    // Seed folder with titledata.json and catalog*.json.
    std::string contentFolder = "content/backend";
    // The server's clock (UTC). Empty: the system clock.
    std::function<TimePoint()> clock;
    int64_t sessionLifetimeSeconds = 24 * 60 * 60;
    // Keys of the local sign-in and store stand-ins: tokens and receipts are
    // signed with them. Empty: read from keyFile, made at random on first start.
    std::string identityKey;
    std::string receiptKey;
    // Empty: "<dataFile>.keys" beside the player data (none for ":memory:",
    // whose keys are random for the service's life).
    std::string keyFile;
    // Seed of the server's draws; 0 picks one at random.
    uint64_t randomSeed = 0;
    size_t maxRequestBytes = 1 << 20;
    // Receives the service's own log lines (never secrets). Empty: quiet.
    std::function<void(const std::string&)> log;
};

// The back-end's server side: accounts and sessions, title data and catalog
// from the seed folder, per-player data in SQLite, cloud functions. One
// request is one transaction. Reached through a transport: in-process
// (LocalBackendTransport) or over HTTP (BackendHttpServer). Thread-safe.
class BackendService {
public:
    explicit BackendService(BackendServiceSettings settings);
    ~BackendService();
    BackendService(const BackendService&) = delete;
    BackendService& operator=(const BackendService&) = delete;

    // Loads the seed and opens the data file. False with the reason when either
    // is unusable; the service then answers every request with DataStoreDamaged
    // or ServiceUnavailable.
    bool Start(std::string* error = nullptr);
    bool IsReady() const;
    const std::string& StartError() const;

    // One request: operation name, session ticket and JSON body in; HTTP status
    // and JSON body out.
    BackendReply Handle(const BackendCall& call);
    // Requests that arrived together: each is its own request, as through
    // Handle, but they are written in one group and committed once. The
    // replies in the order of the calls.
    std::vector<BackendReply> HandleAll(const std::vector<BackendCall>& calls);

    // For tests: the next `times` requests of an operation, or of a cloud
    // function by its name, fail with the code.
    void InjectFailure(const std::string& operationOrFunction, BackendErrorCode code,
                       int times = 1);
    void ClearInjectedFailures();

    // Marks an account banned or deleted (operator tools and tests).
    bool SetAccountState(const std::string& playerId, bool banned, bool deleted);

    // Seed content and the functions; change them only before Start.
    TitleContent& Content();
    CloudFunctionRegistry& Functions();

    // Events recorded for an account by calls with the generate-event flag.
    int64_t EventCount(const std::string& playerId);
    // The argument objects of those events as recorded, oldest first.
    std::vector<std::string> EventArguments(const std::string& playerId);

    // Token of the local social-network and games-service stand-ins: what
    // they hand to the game for the user, and what the service checks.
    // kind: "social" or "games". Signed here, with the server's own key, after Start.
    std::string MakeIdentityToken(const std::string& kind, const std::string& userId) const;
    // Signature of a receipt text under the store key, as the local store
    // stand-in has it signed.
    std::string SignReceipt(const std::string& receipt) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Services
