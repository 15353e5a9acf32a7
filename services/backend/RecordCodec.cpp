#include "services/backend/RecordCodec.h"

#include <nlohmann/json.hpp>

#include "services/backend/TimeText.h"

namespace Services {

using nlohmann::json;

namespace {

template <class T>
void Opt(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) it->get_to(out);
}

void OptTime(const json& j, const char* key, TimePoint& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return;
    if (auto t = TimeText::Parse(it->get<std::string>())) out = *t;
}

const char* PermissionName(DataPermission p) {
    return p == DataPermission::Public ? "Public" : "Private";
}

// Deepest nesting of the text, counted outside strings; stops once past limit.
bool WithinDepth(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

template <class J>
J Parse(std::string_view text) {
    if (!WithinDepth(text, kMaxJsonDepth)) return J(J::value_t::discarded);
    return J::parse(text, nullptr, false);
}

}  // namespace

json ParseJson(std::string_view text) {
    return Parse<json>(text);
}

nlohmann::ordered_json ParseOrderedJson(std::string_view text) {
    return Parse<nlohmann::ordered_json>(text);
}

std::string DumpJson(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string DumpJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string CutText(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

void to_json(json& j, const ItemInstance& v) {
    j = json{{"ItemId", v.itemId},
             {"ItemInstanceId", v.itemInstanceId},
             {"ItemClass", v.itemClass},
             {"DisplayName", v.displayName},
             {"CatalogVersion", v.catalogVersion}};
    if (v.remainingUses) j["RemainingUses"] = *v.remainingUses;
    if (v.expiration) j["Expiration"] = TimeText::Format(*v.expiration);
    if (!v.bundleContents.empty()) j["BundleContents"] = v.bundleContents;
    if (!v.customData.empty()) j["CustomData"] = v.customData;
    if (!v.bundleParent.empty()) j["BundleParent"] = v.bundleParent;
}

void from_json(const json& j, ItemInstance& v) {
    v = ItemInstance{};
    Opt(j, "ItemId", v.itemId);
    Opt(j, "ItemInstanceId", v.itemInstanceId);
    Opt(j, "ItemClass", v.itemClass);
    Opt(j, "DisplayName", v.displayName);
    Opt(j, "CatalogVersion", v.catalogVersion);
    if (auto it = j.find("RemainingUses"); it != j.end() && it->is_number_integer())
        v.remainingUses = it->get<int>();
    if (auto it = j.find("Expiration"); it != j.end() && it->is_string())
        v.expiration = TimeText::Parse(it->get<std::string>());
    Opt(j, "BundleContents", v.bundleContents);
    if (auto it = j.find("CustomData"); it != j.end() && it->is_object()) {
        for (auto& [k, val] : it->items())
            v.customData[k] = val.is_string() ? val.get<std::string>() : val.dump();
    }
    Opt(j, "BundleParent", v.bundleParent);
}

void to_json(json& j, const CatalogBundle& v) {
    j = json{{"BundledItems", v.bundledItems}};
    if (!v.bundledVirtualCurrencies.empty())
        j["BundledVirtualCurrencies"] = v.bundledVirtualCurrencies;
}

void from_json(const json& j, CatalogBundle& v) {
    v = CatalogBundle{};
    Opt(j, "BundledItems", v.bundledItems);
    Opt(j, "BundledVirtualCurrencies", v.bundledVirtualCurrencies);
}

void to_json(json& j, const CatalogItem& v) {
    j = json{{"ItemId", v.itemId},
             {"ItemClass", v.itemClass},
             {"DisplayName", v.displayName},
             {"CatalogVersion", v.catalogVersion},
             {"CustomData", v.customData}};
    if (!v.tags.empty()) j["Tags"] = v.tags;
    if (v.bundle) j["Bundle"] = *v.bundle;
    if (!v.virtualCurrencyPrices.empty()) j["VirtualCurrencyPrices"] = v.virtualCurrencyPrices;
    if (v.usageCount || v.usagePeriodSeconds) {
        json c = json::object();
        if (v.usageCount) c["UsageCount"] = *v.usageCount;
        if (v.usagePeriodSeconds) c["UsagePeriod"] = *v.usagePeriodSeconds;
        j["Consumable"] = c;
    }
}

void from_json(const json& j, CatalogItem& v) {
    v = CatalogItem{};
    Opt(j, "ItemId", v.itemId);
    Opt(j, "ItemClass", v.itemClass);
    Opt(j, "DisplayName", v.displayName);
    Opt(j, "CatalogVersion", v.catalogVersion);
    if (auto it = j.find("CustomData"); it != j.end()) {
        // Seed files may hold the custom data as an object; on the wire it is text.
        if (it->is_string())
            v.customData = it->get<std::string>();
        else if (it->is_object())
            v.customData = it->dump();
    }
    Opt(j, "Tags", v.tags);
    if (auto it = j.find("Bundle"); it != j.end() && it->is_object())
        v.bundle = it->get<CatalogBundle>();
    Opt(j, "VirtualCurrencyPrices", v.virtualCurrencyPrices);
    if (auto it = j.find("Consumable"); it != j.end() && it->is_object()) {
        if (auto c = it->find("UsageCount"); c != it->end() && c->is_number_integer())
            v.usageCount = c->get<int>();
        if (auto c = it->find("UsagePeriod"); c != it->end() && c->is_number_integer())
            v.usagePeriodSeconds = c->get<int>();
    }
}

void to_json(json& j, const UserDataResult& v) {
    json data = json::object();
    for (auto& [k, r] : v.data)
        data[k] = json{{"Value", r.value},
                       {"LastUpdated", TimeText::Format(r.lastUpdated)},
                       {"Permission", PermissionName(r.permission)}};
    j = json{{"Data", data}, {"DataVersion", v.dataVersion}};
}

void from_json(const json& j, UserDataResult& v) {
    v = UserDataResult{};
    if (auto it = j.find("Data"); it != j.end() && it->is_object()) {
        for (auto& [k, r] : it->items()) {
            UserDataRecord rec;
            Opt(r, "Value", rec.value);
            OptTime(r, "LastUpdated", rec.lastUpdated);
            if (r.value("Permission", std::string()) == "Public")
                rec.permission = DataPermission::Public;
            v.data[k] = rec;
        }
    }
    Opt(j, "DataVersion", v.dataVersion);
}

void to_json(json& j, const LoginInfoRequest& v) {
    j = json{{"GetTitleData", v.titleData},
             {"TitleDataKeys", v.titleDataKeys},
             {"GetPlayerProfile", v.playerProfile},
             {"GetAccountInfo", v.accountInfo}};
}

void from_json(const json& j, LoginInfoRequest& v) {
    v = LoginInfoRequest{};
    Opt(j, "GetTitleData", v.titleData);
    Opt(j, "TitleDataKeys", v.titleDataKeys);
    Opt(j, "GetPlayerProfile", v.playerProfile);
    Opt(j, "GetAccountInfo", v.accountInfo);
}

void to_json(json& j, const AccountInfo& v) {
    j = json{{"PlayerId", v.playerId},
             {"TitleDisplayName", v.titleDisplayName},
             {"AvatarUrl", v.avatarUrl},
             {"HasDeviceId", v.hasDeviceId},
             {"HasCustomId", v.hasCustomId},
             {"HasSocialIdentity", v.hasSocialIdentity},
             {"HasGamesServiceIdentity", v.hasGamesServiceIdentity},
             {"Created", TimeText::Format(v.created)}};
}

void from_json(const json& j, AccountInfo& v) {
    v = AccountInfo{};
    Opt(j, "PlayerId", v.playerId);
    Opt(j, "TitleDisplayName", v.titleDisplayName);
    Opt(j, "AvatarUrl", v.avatarUrl);
    Opt(j, "HasDeviceId", v.hasDeviceId);
    Opt(j, "HasCustomId", v.hasCustomId);
    Opt(j, "HasSocialIdentity", v.hasSocialIdentity);
    Opt(j, "HasGamesServiceIdentity", v.hasGamesServiceIdentity);
    OptTime(j, "Created", v.created);
}

void to_json(json& j, const PlayerProfile& v) {
    j = json{{"PlayerId", v.playerId},
             {"DisplayName", v.displayName},
             {"AvatarUrl", v.avatarUrl},
             {"TotalValueToDateInUSD", v.totalValueToDateInUSD}};
}

void from_json(const json& j, PlayerProfile& v) {
    v = PlayerProfile{};
    Opt(j, "PlayerId", v.playerId);
    Opt(j, "DisplayName", v.displayName);
    Opt(j, "AvatarUrl", v.avatarUrl);
    Opt(j, "TotalValueToDateInUSD", v.totalValueToDateInUSD);
}

void to_json(json& j, const LoginResult& v) {
    j = json{{"PlayerId", v.playerId},
             {"SessionTicket", v.sessionTicket},
             {"NewlyCreated", v.newlyCreated}};
    json info = json::object();
    if (v.titleData) info["TitleData"] = *v.titleData;
    if (v.playerProfile) info["PlayerProfile"] = *v.playerProfile;
    if (v.accountInfo) info["AccountInfo"] = *v.accountInfo;
    j["InfoResultPayload"] = info;
}

void from_json(const json& j, LoginResult& v) {
    v = LoginResult{};
    Opt(j, "PlayerId", v.playerId);
    Opt(j, "SessionTicket", v.sessionTicket);
    Opt(j, "NewlyCreated", v.newlyCreated);
    if (auto it = j.find("InfoResultPayload"); it != j.end() && it->is_object()) {
        if (auto t = it->find("TitleData"); t != it->end() && t->is_object())
            v.titleData = t->get<std::map<std::string, std::string>>();
        if (auto p = it->find("PlayerProfile"); p != it->end() && p->is_object())
            v.playerProfile = p->get<PlayerProfile>();
        if (auto a = it->find("AccountInfo"); a != it->end() && a->is_object())
            v.accountInfo = a->get<AccountInfo>();
    }
}

void to_json(json& j, const InventoryResult& v) {
    j = json{{"Inventory", v.inventory}, {"VirtualCurrency", v.virtualCurrency}};
}

void from_json(const json& j, InventoryResult& v) {
    v = InventoryResult{};
    Opt(j, "Inventory", v.inventory);
    Opt(j, "VirtualCurrency", v.virtualCurrency);
}

void to_json(json& j, const ConsumeItemResult& v) {
    j = json{{"ItemInstanceId", v.itemInstanceId}, {"RemainingUses", v.remainingUses}};
}

void from_json(const json& j, ConsumeItemResult& v) {
    v = ConsumeItemResult{};
    Opt(j, "ItemInstanceId", v.itemInstanceId);
    Opt(j, "RemainingUses", v.remainingUses);
}

void to_json(json& j, const PurchaseItemResult& v) {
    j = json{{"Items", v.items}, {"VirtualCurrency", v.virtualCurrency}};
}

void from_json(const json& j, PurchaseItemResult& v) {
    v = PurchaseItemResult{};
    Opt(j, "Items", v.items);
    Opt(j, "VirtualCurrency", v.virtualCurrency);
}

void to_json(json& j, const ModifyCurrencyResult& v) {
    j = json{{"VirtualCurrency", v.virtualCurrency},
             {"Balance", v.balance},
             {"BalanceChange", v.balanceChange}};
}

void from_json(const json& j, ModifyCurrencyResult& v) {
    v = ModifyCurrencyResult{};
    Opt(j, "VirtualCurrency", v.virtualCurrency);
    Opt(j, "Balance", v.balance);
    Opt(j, "BalanceChange", v.balanceChange);
}

void to_json(json& j, const FriendInfo& v) {
    j = json{{"FriendPlayerId", v.friendPlayerId},
             {"TitleDisplayName", v.titleDisplayName},
             {"AvatarUrl", v.avatarUrl},
             {"ViaSocialNetwork", v.viaSocialNetwork}};
}

void from_json(const json& j, FriendInfo& v) {
    v = FriendInfo{};
    Opt(j, "FriendPlayerId", v.friendPlayerId);
    Opt(j, "TitleDisplayName", v.titleDisplayName);
    Opt(j, "AvatarUrl", v.avatarUrl);
    Opt(j, "ViaSocialNetwork", v.viaSocialNetwork);
}

void to_json(json& j, const StatisticValue& v) {
    j = json{{"StatisticName", v.statisticName}, {"Value", v.value}};
}

void from_json(const json& j, StatisticValue& v) {
    v = StatisticValue{};
    Opt(j, "StatisticName", v.statisticName);
    Opt(j, "Value", v.value);
}

void to_json(json& j, const LeaderboardEntry& v) {
    j = json{{"PlayerId", v.playerId},
             {"DisplayName", v.displayName},
             {"AvatarUrl", v.avatarUrl},
             {"StatValue", v.statValue},
             {"Position", v.position}};
}

void from_json(const json& j, LeaderboardEntry& v) {
    v = LeaderboardEntry{};
    Opt(j, "PlayerId", v.playerId);
    Opt(j, "DisplayName", v.displayName);
    Opt(j, "AvatarUrl", v.avatarUrl);
    Opt(j, "StatValue", v.statValue);
    Opt(j, "Position", v.position);
}

void to_json(json& j, const CloudFunctionResult& v) {
    j = json{{"FunctionName", v.functionName}};
    // The result travels as an object; an unreadable one as its text.
    json parsed = ParseJson(v.functionResult);
    j["FunctionResult"] = parsed.is_discarded() ? json(v.functionResult) : parsed;
    if (v.error)
        j["Error"] = json{{"Error", v.error->error},
                          {"Message", v.error->message},
                          {"StackTrace", v.error->stackTrace}};
}

void from_json(const json& j, CloudFunctionResult& v) {
    v = CloudFunctionResult{};
    Opt(j, "FunctionName", v.functionName);
    if (auto it = j.find("FunctionResult"); it != j.end() && !it->is_null())
        v.functionResult = it->is_string() ? it->get<std::string>() : it->dump();
    else
        v.functionResult = "{}";
    if (auto it = j.find("Error"); it != j.end() && it->is_object()) {
        ScriptError e;
        Opt(*it, "Error", e.error);
        Opt(*it, "Message", e.message);
        Opt(*it, "StackTrace", e.stackTrace);
        v.error = e;
    }
}

void to_json(json& j, const ReceiptValidationResult& v) {
    j = json{{"OrderId", v.orderId},
             {"GrantedItems", v.grantedItems},
             {"VirtualCurrency", v.virtualCurrency}};
}

void from_json(const json& j, ReceiptValidationResult& v) {
    v = ReceiptValidationResult{};
    Opt(j, "OrderId", v.orderId);
    Opt(j, "GrantedItems", v.grantedItems);
    Opt(j, "VirtualCurrency", v.virtualCurrency);
}

}  // namespace Services
