/*
 * Turns the records inside a granting reply into plain structs. The Read functions first pass the
 * member through ReplyReader, so an object and a string holding JSON behave alike, and they return
 * nothing when the result is not an object. Numbers go through one clamping helper, so a large
 * server value cannot wrap round when it is stored as an int.
 */
#include "game/account/RewardGrantData.h"

#include <limits>

#include "game/account/ReplyReader.h"
#include "game/account/ServerTime.h"

namespace {

// Accepts a number or its text form: "15" gives 15 and text that is no whole number gives 0.
// Values outside the int range stop at its ends, so 3000000000 becomes 2147483647.
int ClampInt(const Engine::JsonValue& v) {
    auto i = v.TryInt64();
    if (!i) {
        auto parsed = ReplyReader::IntegerOf(ReplyReader::TextOf(v));
        if (!parsed) return 0;
        i = parsed;
    }
    if (*i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (*i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(*i);
}

}  // namespace

Services::ItemInstance RewardGrantData::ReadInstance(const Engine::JsonValue& r) {
    Services::ItemInstance inst;
    inst.itemId = r["ItemId"].AsString();
    inst.itemInstanceId = r["ItemInstanceId"].AsString();
    inst.itemClass = r["ItemClass"].AsString();
    inst.displayName = r["DisplayName"].AsString();
    inst.catalogVersion = r["CatalogVersion"].AsString();
    inst.bundleParent = r["BundleParent"].AsString();
    // Uses are taken from a JSON number alone; text or null leaves the field at its default.
    if (const auto* uses = r.Find("RemainingUses"); uses && uses->IsNumber())
        inst.remainingUses = ClampInt(*uses);
    if (const auto* exp = r.Find("Expiration"); exp && exp->IsString())
        inst.expiration = ServerTime::Parse(exp->StringRef());
    for (const auto& id : r["BundleContents"]) inst.bundleContents.push_back(id.AsString());
    for (const auto& [k, v] : r["CustomData"].Members())
        inst.customData[k] = ReplyReader::TextOf(v);
    return inst;
}

std::optional<RewardGrantData> RewardGrantData::Read(const Engine::JsonValue& member) {
    auto record = ReplyReader::RecordOf(member);
    // RecordOf also lets arrays through, so the object test is still needed here.
    if (!record || !record->IsObject()) return std::nullopt;
    RewardGrantData data;
    data.result = ReplyReader::TextOf((*record)["result"]);
    for (const auto& inst : (*record)["ItemGrantResults"])
        if (inst.IsObject()) data.ItemGrantResults.push_back(ReadInstance(inst));
    // The flag tells an empty balance list from an absent one, which the map alone cannot do.
    if (const auto* vc = record->Find("VirtualCurrency"); vc && vc->IsObject()) {
        data.hasVirtualCurrency = true;
        for (const auto& [code, v] : vc->Members()) data.VirtualCurrency[code] = ClampInt(v);
    }
    return data;
}

std::optional<UserDataEcho> UserDataEcho::Read(const Engine::JsonValue& member) {
    auto record = ReplyReader::RecordOf(member);
    if (!record || !record->IsObject()) return std::nullopt;
    UserDataEcho echo;
    for (const auto& [key, rec] : (*record)["Data"].Members()) {
        // A record without "Value" is left out, so the lookup later finds nothing for that key. A
        // null "Value" is kept as empty text.
        if (const auto* value = rec.Find("Value")) echo.values_[key] = ReplyReader::TextOf(*value);
    }
    return echo;
}

std::optional<std::string> UserDataEcho::Value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<CurrencyChangeResult> CurrencyChangeResult::Read(const Engine::JsonValue& member) {
    auto record = ReplyReader::RecordOf(member);
    if (!record || !record->IsObject()) return std::nullopt;
    CurrencyChangeResult r;
    r.VirtualCurrency = ReplyReader::TextOf((*record)["VirtualCurrency"]);
    r.Balance = ClampInt((*record)["Balance"]);
    r.BalanceChange = ClampInt((*record)["BalanceChange"]);
    return r;
}
