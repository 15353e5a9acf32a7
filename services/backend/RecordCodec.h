#pragma once
// JSON form of the back-end records, shared by the client and the service.
// Internal to services_backend: only its .cpp files (and its tests) include this header.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "services/backend/BackendRecords.h"

namespace Services {

// Deepest nesting of objects and lists read from outside: requests, replies,
// stored records and seed files. Deeper text is refused before it is parsed,
// so no recursive copy, dump or destruction ever sees it.
constexpr int kMaxJsonDepth = 64;

// The JSON value of the text; a discarded value when the text does not parse
// or nests deeper than kMaxJsonDepth. Never throws.
nlohmann::json ParseJson(std::string_view text);
// The same, keeping object members in their order.
nlohmann::ordered_json ParseOrderedJson(std::string_view text);
// Text of a value that never throws: invalid UTF-8 in strings is replaced.
std::string DumpJson(const nlohmann::json& value);
std::string DumpJson(const nlohmann::ordered_json& value);
// At most maxBytes of the text, cut on a UTF-8 character boundary.
std::string CutText(std::string_view text, size_t maxBytes);

void to_json(nlohmann::json& j, const ItemInstance& v);
void from_json(const nlohmann::json& j, ItemInstance& v);
void to_json(nlohmann::json& j, const CatalogBundle& v);
void from_json(const nlohmann::json& j, CatalogBundle& v);
void to_json(nlohmann::json& j, const CatalogItem& v);
void from_json(const nlohmann::json& j, CatalogItem& v);
void to_json(nlohmann::json& j, const UserDataRecord& v);
void from_json(const nlohmann::json& j, UserDataRecord& v);
void to_json(nlohmann::json& j, const UserDataResult& v);
void from_json(const nlohmann::json& j, UserDataResult& v);
void to_json(nlohmann::json& j, const LoginInfoRequest& v);
void from_json(const nlohmann::json& j, LoginInfoRequest& v);
void to_json(nlohmann::json& j, const AccountInfo& v);
void from_json(const nlohmann::json& j, AccountInfo& v);
void to_json(nlohmann::json& j, const PlayerProfile& v);
void from_json(const nlohmann::json& j, PlayerProfile& v);
void to_json(nlohmann::json& j, const LoginResult& v);
void from_json(const nlohmann::json& j, LoginResult& v);
void to_json(nlohmann::json& j, const InventoryResult& v);
void from_json(const nlohmann::json& j, InventoryResult& v);
void to_json(nlohmann::json& j, const ConsumeItemResult& v);
void from_json(const nlohmann::json& j, ConsumeItemResult& v);
void to_json(nlohmann::json& j, const PurchaseItemResult& v);
void from_json(const nlohmann::json& j, PurchaseItemResult& v);
void to_json(nlohmann::json& j, const ModifyCurrencyResult& v);
void from_json(const nlohmann::json& j, ModifyCurrencyResult& v);
void to_json(nlohmann::json& j, const FriendInfo& v);
void from_json(const nlohmann::json& j, FriendInfo& v);
void to_json(nlohmann::json& j, const StatisticValue& v);
void from_json(const nlohmann::json& j, StatisticValue& v);
void to_json(nlohmann::json& j, const LeaderboardEntry& v);
void from_json(const nlohmann::json& j, LeaderboardEntry& v);
void to_json(nlohmann::json& j, const ScriptError& v);
void from_json(const nlohmann::json& j, ScriptError& v);
void to_json(nlohmann::json& j, const CloudFunctionResult& v);
void from_json(const nlohmann::json& j, CloudFunctionResult& v);
void to_json(nlohmann::json& j, const ReceiptValidationResult& v);
void from_json(const nlohmann::json& j, ReceiptValidationResult& v);

}  // namespace Services
