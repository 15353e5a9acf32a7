#pragma once
// Server-side view of one request of one signed-in player: what cloud
// functions and the item operations may read and change. Internal to
// services_backend (the functions live beside it).
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "services/backend/BackendError.h"
#include "services/backend/BackendRecords.h"

namespace Services {

class BackendStore;
class TitleContent;

// A refusal inside a request: rolled back and answered with the error object.
struct ServiceFailure {
    BackendError error;
};

// A cloud function that gives up: rolled back and answered as a script error.
struct ScriptFailure {
    std::string error;
    std::string message;
};

struct GrantResult {
    std::vector<ItemInstance> items;      // in grant order, bundles before their contents
    std::map<std::string, int> balances;  // every balance after the grant
};

class CloudContext {
public:
    CloudContext(std::string playerId, TimePoint now, BackendStore& store,
                 const TitleContent& content, std::mt19937_64& random);

    const std::string& PlayerId() const { return playerId_; }
    TimePoint Now() const { return now_; }
    BackendStore& Store() { return store_; }
    const TitleContent& Content() const { return content_; }
    std::mt19937_64& Random() { return random_; }

    std::optional<std::string> ReadOnlyValue(const std::string& key);
    void SetReadOnlyValue(const std::string& key, const std::string& value);
    std::optional<std::string> UserValue(const std::string& key);
    void SetUserValue(const std::string& key, const std::string& value, DataPermission permission);
    // The user-data echo of the given read-only keys, as a get-user-data result.
    UserDataResult ReadOnlyEcho(const std::vector<std::string>& keys);

    int Balance(const std::string& code);
    // Adds delta (may be negative); refuses to go below zero.
    ModifyCurrencyResult AddCurrency(const std::string& code, int delta);

    // Grants catalog items by id: bundles with their contents and currencies,
    // drop tables by one weighted draw each, stacking items that carry uses.
    GrantResult GrantItems(const std::vector<std::string>& itemIds,
                           const std::string& catalogVersion);

    std::string NewInstanceId();

private:
    void Grant(const std::string& id, const std::string& version, const std::string& parent,
               int depth, GrantResult& out);

    std::string playerId_;
    TimePoint now_;
    BackendStore& store_;
    const TitleContent& content_;
    std::mt19937_64& random_;
};

}  // namespace Services
