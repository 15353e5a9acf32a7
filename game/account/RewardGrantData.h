#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"
#include "services/backend/BackendRecords.h"

// The reward-grant data of every granting reply (member "rewardbox"): the
// server's word, the granted item instances and the new balances.
struct RewardGrantData {
    std::string result;
    std::vector<Services::ItemInstance> ItemGrantResults;
    std::map<std::string, int> VirtualCurrency;
    bool hasVirtualCurrency = false;

    // From the member's value: an object or JSON text. Nothing when it does
    // not read as a record.
    static std::optional<RewardGrantData> Read(const Engine::JsonValue& member);
    // One item instance from its JSON record.
    static Services::ItemInstance ReadInstance(const Engine::JsonValue& record);
};

// Changed per-player records echoed in a reply, shaped like a get-user-data
// result: "Data" maps a key to a record whose "Value" holds the text.
class UserDataEcho {
public:
    static std::optional<UserDataEcho> Read(const Engine::JsonValue& member);
    // The value of a key; nothing when the echo lacks it (keep the local value).
    std::optional<std::string> Value(const std::string& key) const;
    const std::map<std::string, std::string>& Values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

// A currency-change result: the currency code, its new balance and the change.
struct CurrencyChangeResult {
    std::string VirtualCurrency;
    int Balance = 0;
    int BalanceChange = 0;
    static std::optional<CurrencyChangeResult> Read(const Engine::JsonValue& member);
};
