#pragma once
// Plain records of the back-end's requests and replies. On the wire each is a
// JSON object whose member names are the field names with a capital first
// letter ("ItemId", "RemainingUses"), the form the game's cloud-function
// replies also use for item instances and balances.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Services {

using TimePoint = std::chrono::system_clock::time_point;

// One held or granted item instance.
struct ItemInstance {
    std::string itemId;
    std::string itemInstanceId;
    std::string itemClass;
    std::string displayName;
    std::string catalogVersion;
    std::optional<int> remainingUses;     // absent for items that are not used up
    std::optional<TimePoint> expiration;  // UTC; every time bundle has one
    std::vector<std::string> bundleContents;
    std::map<std::string, std::string> customData;
    std::string bundleParent;  // instance id of the bundle that granted it, if any
};

struct CatalogBundle {
    std::vector<std::string> bundledItems;
    std::map<std::string, int> bundledVirtualCurrencies;
};

// One catalog item as the catalog request gives it.
struct CatalogItem {
    std::string itemId;
    std::string itemClass;
    std::string displayName;
    std::string catalogVersion;
    std::string customData;  // text of one JSON object of strings; may be empty
    std::vector<std::string> tags;
    std::optional<CatalogBundle> bundle;
    std::map<std::string, uint32_t> virtualCurrencyPrices;  // "GC", "GJ"
    std::optional<int> usageCount;                          // uses one grant adds
    std::optional<int> usagePeriodSeconds;                  // lifetime of a granted instance
    bool IsBundle() const { return bundle && !bundle->bundledItems.empty(); }
};

enum class DataPermission { Private, Public };

struct UserDataRecord {
    std::string value;
    TimePoint lastUpdated{};
    DataPermission permission = DataPermission::Private;
};

struct UserDataResult {
    std::map<std::string, UserDataRecord> data;
    int64_t dataVersion = 0;
};

// What a sign-in also asks for.
struct LoginInfoRequest {
    bool titleData = false;
    std::vector<std::string> titleDataKeys;  // empty: all
    bool playerProfile = false;
    bool accountInfo = false;
};

struct AccountInfo {
    std::string playerId;
    std::string titleDisplayName;
    std::string avatarUrl;
    bool hasDeviceId = false;
    bool hasCustomId = false;
    bool hasSocialIdentity = false;
    bool hasGamesServiceIdentity = false;
    TimePoint created{};
};

struct PlayerProfile {
    std::string playerId;
    std::string displayName;
    std::string avatarUrl;
    uint32_t totalValueToDateInUSD = 0;  // cents
};

struct LoginResult {
    std::string playerId;
    std::string sessionTicket;  // secret: never logged
    bool newlyCreated = false;
    std::optional<std::map<std::string, std::string>> titleData;
    std::optional<PlayerProfile> playerProfile;
    std::optional<AccountInfo> accountInfo;
};

struct InventoryResult {
    std::vector<ItemInstance> inventory;
    std::map<std::string, int> virtualCurrency;
};

struct ConsumeItemResult {
    std::string itemInstanceId;
    int remainingUses = 0;
};

struct PurchaseItemResult {
    std::vector<ItemInstance> items;
    std::map<std::string, int> virtualCurrency;  // balances after the purchase
};

struct ModifyCurrencyResult {
    std::string virtualCurrency;
    int balance = 0;
    int balanceChange = 0;
};

struct FriendInfo {
    std::string friendPlayerId;
    std::string titleDisplayName;
    std::string avatarUrl;
    bool viaSocialNetwork = false;
};

struct StatisticValue {
    std::string statisticName;
    int value = 0;
};

struct LeaderboardEntry {
    std::string playerId;
    std::string displayName;
    std::string avatarUrl;
    int statValue = 0;
    int position = 0;         // 0-based
    std::string countryCode;  // two letters as the player's country was set; empty: unknown
};

struct ScriptError {
    std::string error;  // error code text
    std::string message;
    std::string stackTrace;
};

struct CloudFunctionResult {
    std::string functionName;
    std::string functionResult;  // JSON text of the result object; "{}" when none
    std::optional<ScriptError> error;
};

struct ReceiptValidationResult {
    std::string orderId;
    std::vector<ItemInstance> grantedItems;
    std::map<std::string, int> virtualCurrency;
};

}  // namespace Services
