#include "services/backend/RecordCodec.h"

#include <nlohmann/json.hpp>
#include <type_traits>

#include "services/backend/TimeText.h"

namespace Services {

using nlohmann::json;

namespace {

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

namespace {

// ---- field lists ----
//
// Each record lists its members once, in a Fields function that both the
// writer and the reader walk. How a member is written and read follows from
// its type, or from a wrapper that names the exception:
//   plain value       always written; read when present and not null (a wrong
//                     type throws: the reply does not read)
//   std::optional<T>  written when set; read when present and of T's kind
//   TimePoint         ISO text; read when it parses
//   OmitEmpty(x)      written only when not empty
//   JsonText(x)       text written as text, read from text or from an object
//   Embedded(x)       JSON text written as the object it holds, "{}" when absent
//   LenientMap(x)     an object of text; other values read as their JSON
//   Permission(x)     "Public" or "Private"
//   v.Group(name, always, fields)  members of a nested object of no record of its own

template <class T>
struct OmitEmpty {
    T& value;
};
template <class T>
OmitEmpty(T&) -> OmitEmpty<T>;
struct JsonText {
    std::string& value;
};
struct Embedded {
    std::string& value;
};
struct LenientMap {
    std::map<std::string, std::string>& value;
};
struct Permission {
    DataPermission& value;
};

template <class V>
void Fields(V& v, ItemInstance& r) {
    v("ItemId", r.itemId);
    v("ItemInstanceId", r.itemInstanceId);
    v("ItemClass", r.itemClass);
    v("DisplayName", r.displayName);
    v("CatalogVersion", r.catalogVersion);
    v("RemainingUses", r.remainingUses);
    v("Expiration", r.expiration);
    v("BundleContents", OmitEmpty{r.bundleContents});
    v("CustomData", OmitEmpty{r.customData}, LenientMap{r.customData});
    v("BundleParent", OmitEmpty{r.bundleParent});
}

template <class V>
void Fields(V& v, CatalogBundle& r) {
    v("BundledItems", r.bundledItems);
    v("BundledVirtualCurrencies", OmitEmpty{r.bundledVirtualCurrencies});
}

template <class V>
void Fields(V& v, CatalogItem& r) {
    v("ItemId", r.itemId);
    v("ItemClass", r.itemClass);
    v("DisplayName", r.displayName);
    v("CatalogVersion", r.catalogVersion);
    // Seed files may hold the custom data as an object; on the wire it is text.
    v("CustomData", JsonText{r.customData});
    v("Tags", OmitEmpty{r.tags});
    v("Bundle", r.bundle);
    v("VirtualCurrencyPrices", OmitEmpty{r.virtualCurrencyPrices});
    v.Group("Consumable", false, [&](auto& g) {
        g("UsageCount", r.usageCount);
        g("UsagePeriod", r.usagePeriodSeconds);
    });
}

template <class V>
void Fields(V& v, UserDataRecord& r) {
    v("Value", r.value);
    v("LastUpdated", r.lastUpdated);
    v("Permission", Permission{r.permission});
}

template <class V>
void Fields(V& v, UserDataResult& r) {
    v("Data", r.data);
    v("DataVersion", r.dataVersion);
}

template <class V>
void Fields(V& v, LoginInfoRequest& r) {
    v("GetTitleData", r.titleData);
    v("TitleDataKeys", r.titleDataKeys);
    v("GetPlayerProfile", r.playerProfile);
    v("GetAccountInfo", r.accountInfo);
}

template <class V>
void Fields(V& v, AccountInfo& r) {
    v("PlayerId", r.playerId);
    v("TitleDisplayName", r.titleDisplayName);
    v("AvatarUrl", r.avatarUrl);
    v("HasDeviceId", r.hasDeviceId);
    v("HasCustomId", r.hasCustomId);
    v("HasSocialIdentity", r.hasSocialIdentity);
    v("HasGamesServiceIdentity", r.hasGamesServiceIdentity);
    v("Created", r.created);
}

template <class V>
void Fields(V& v, PlayerProfile& r) {
    v("PlayerId", r.playerId);
    v("DisplayName", r.displayName);
    v("AvatarUrl", r.avatarUrl);
    v("TotalValueToDateInUSD", r.totalValueToDateInUSD);
}

template <class V>
void Fields(V& v, LoginResult& r) {
    v("PlayerId", r.playerId);
    v("SessionTicket", r.sessionTicket);
    v("NewlyCreated", r.newlyCreated);
    v.Group("InfoResultPayload", true, [&](auto& g) {
        g("TitleData", r.titleData);
        g("PlayerProfile", r.playerProfile);
        g("AccountInfo", r.accountInfo);
    });
}

template <class V>
void Fields(V& v, InventoryResult& r) {
    v("Inventory", r.inventory);
    v("VirtualCurrency", r.virtualCurrency);
}

template <class V>
void Fields(V& v, ConsumeItemResult& r) {
    v("ItemInstanceId", r.itemInstanceId);
    v("RemainingUses", r.remainingUses);
}

template <class V>
void Fields(V& v, PurchaseItemResult& r) {
    v("Items", r.items);
    v("VirtualCurrency", r.virtualCurrency);
}

template <class V>
void Fields(V& v, ModifyCurrencyResult& r) {
    v("VirtualCurrency", r.virtualCurrency);
    v("Balance", r.balance);
    v("BalanceChange", r.balanceChange);
}

template <class V>
void Fields(V& v, FriendInfo& r) {
    v("FriendPlayerId", r.friendPlayerId);
    v("TitleDisplayName", r.titleDisplayName);
    v("AvatarUrl", r.avatarUrl);
    v("ViaSocialNetwork", r.viaSocialNetwork);
}

template <class V>
void Fields(V& v, StatisticValue& r) {
    v("StatisticName", r.statisticName);
    v("Value", r.value);
}

template <class V>
void Fields(V& v, LeaderboardEntry& r) {
    v("PlayerId", r.playerId);
    v("DisplayName", r.displayName);
    v("AvatarUrl", r.avatarUrl);
    v("StatValue", r.statValue);
    v("Position", r.position);
    v("CountryCode", r.countryCode);
}

template <class V>
void Fields(V& v, ScriptError& r) {
    v("Error", r.error);
    v("Message", r.message);
    v("StackTrace", r.stackTrace);
}

template <class V>
void Fields(V& v, CloudFunctionResult& r) {
    v("FunctionName", r.functionName);
    // The result travels as an object; an unreadable one as its text.
    v("FunctionResult", Embedded{r.functionResult});
    v("Error", r.error);
}

template <class V>
void Fields(V& v, ReceiptValidationResult& r) {
    v("OrderId", r.orderId);
    v("GrantedItems", r.grantedItems);
    v("VirtualCurrency", r.virtualCurrency);
}

// Whether a member's value is of the kind an optional field takes.
template <class T>
bool OfKind(const json& j) {
    if constexpr (std::is_same_v<T, int>)
        return j.is_number_integer();
    else if constexpr (std::is_same_v<T, TimePoint> || std::is_same_v<T, std::string>)
        return j.is_string();
    else
        return j.is_object();
}

class Writer {
public:
    explicit Writer(json& j) : j_(j) {}

    template <class T>
    void operator()(const char* key, T& value) {
        j_[key] = value;
    }
    void operator()(const char* key, TimePoint& value) { j_[key] = TimeText::Format(value); }
    template <class T>
    void operator()(const char* key, std::optional<T>& value) {
        if (value) (*this)(key, *value);
    }
    template <class T, class Read = int>
    void operator()(const char* key, OmitEmpty<T> f, Read = {}) {
        if (!f.value.empty()) j_[key] = f.value;
    }
    void operator()(const char* key, JsonText f) { j_[key] = f.value; }
    void operator()(const char* key, Embedded f) {
        json parsed = ParseJson(f.value);
        j_[key] = parsed.is_discarded() ? json(f.value) : parsed;
    }
    void operator()(const char* key, Permission f) {
        j_[key] = f.value == DataPermission::Public ? "Public" : "Private";
    }
    template <class List>
    void Group(const char* key, bool always, List list) {
        json inner = json::object();
        Writer w(inner);
        list(w);
        if (always || !inner.empty()) j_[key] = std::move(inner);
    }

private:
    json& j_;
};

class Reader {
public:
    explicit Reader(const json& j) : j_(j) {}

    template <class T>
    void operator()(const char* key, T& value) {
        if (const json* m = Find(key); m && !m->is_null()) m->get_to(value);
    }
    void operator()(const char* key, TimePoint& value) {
        if (const json* m = Find(key); m && m->is_string())
            if (auto t = TimeText::Parse(m->get<std::string>())) value = *t;
    }
    template <class T>
    void operator()(const char* key, std::optional<T>& value) {
        const json* m = Find(key);
        if (!m || !OfKind<T>(*m)) return;
        if constexpr (std::is_same_v<T, TimePoint>)
            value = TimeText::Parse(m->get<std::string>());
        else
            value = m->get<T>();
    }
    template <class T>
    void operator()(const char* key, OmitEmpty<T> f) {
        (*this)(key, f.value);
    }
    void operator()(const char* key, OmitEmpty<std::map<std::string, std::string>>, LenientMap f) {
        const json* m = Find(key);
        if (!m || !m->is_object()) return;
        for (auto& [k, val] : m->items())
            f.value[k] = val.is_string() ? val.get<std::string>() : val.dump();
    }
    void operator()(const char* key, JsonText f) {
        if (const json* m = Find(key)) {
            if (m->is_string())
                f.value = m->get<std::string>();
            else if (m->is_object())
                f.value = m->dump();
        }
    }
    void operator()(const char* key, Embedded f) {
        const json* m = Find(key);
        if (m && !m->is_null())
            f.value = m->is_string() ? m->get<std::string>() : m->dump();
        else
            f.value = "{}";
    }
    void operator()(const char* key, Permission f) {
        // value() refuses a record that is not an object, as a reply that does not read.
        if (j_.value(key, std::string()) == "Public") f.value = DataPermission::Public;
    }
    template <class List>
    void Group(const char* key, bool, List list) {
        if (const json* m = Find(key); m && m->is_object()) {
            Reader r(*m);
            list(r);
        }
    }

private:
    const json* Find(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    const json& j_;
};

template <class T>
void Write(json& j, const T& record) {
    j = json::object();
    Writer w(j);
    // The writer only reads; the lists take the record by reference for both directions.
    Fields(w, const_cast<T&>(record));
}

template <class T>
void Read(const json& j, T& record) {
    record = T{};
    Reader r(j);
    Fields(r, record);
}

}  // namespace

#define GOLF_RECORD_CODEC(T)                                   \
    void to_json(json& j, const T& v) { Write(j, v); }         \
    void from_json(const json& j, T& v) { Read(j, v); }

GOLF_RECORD_CODEC(ItemInstance)
GOLF_RECORD_CODEC(CatalogBundle)
GOLF_RECORD_CODEC(CatalogItem)
GOLF_RECORD_CODEC(UserDataRecord)
GOLF_RECORD_CODEC(UserDataResult)
GOLF_RECORD_CODEC(LoginInfoRequest)
GOLF_RECORD_CODEC(AccountInfo)
GOLF_RECORD_CODEC(PlayerProfile)
GOLF_RECORD_CODEC(LoginResult)
GOLF_RECORD_CODEC(InventoryResult)
GOLF_RECORD_CODEC(ConsumeItemResult)
GOLF_RECORD_CODEC(PurchaseItemResult)
GOLF_RECORD_CODEC(ModifyCurrencyResult)
GOLF_RECORD_CODEC(FriendInfo)
GOLF_RECORD_CODEC(StatisticValue)
GOLF_RECORD_CODEC(LeaderboardEntry)
GOLF_RECORD_CODEC(ScriptError)
GOLF_RECORD_CODEC(CloudFunctionResult)
GOLF_RECORD_CODEC(ReceiptValidationResult)

#undef GOLF_RECORD_CODEC

}  // namespace Services
