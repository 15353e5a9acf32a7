#pragma once
// What the reward cloud functions share: reading their arguments strictly,
// the server's rule table, and the reply records the device reads (the
// read-only data echo, the reward-grant data, a currency change). Internal to
// services_backend.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/CloudArgs.h"
#include "services/backend/CloudFunctionRegistry.h"

namespace Services {

class CloudContext;
struct CatalogItem;
struct GrantResult;
struct ModifyCurrencyResult;

namespace CloudReply {

using nlohmann::json;

// A request the server will not take: the function gives up, so nothing it wrote is kept.
using CloudArgs::Refuse;

// A whole number given as a JSON integer or as its decimal text; none otherwise.
std::optional<int64_t> Integer(const json& args, const char* key);
// The same, refused when absent or outside [low, high].
int RequiredInteger(const json& args, const char* key, int64_t low, int64_t high);
// A text argument; empty when absent or not text.
std::string Text(const json& args, const char* key);

// A rule of the server data, parsed; null when absent or unreadable.
json Rule(const CloudContext& ctx, const std::string& key);
int RuleInt(const CloudContext& ctx, const std::string& key, const char* member, int fallback);

// The catalog version a grant uses: the request's when it names one the
// server holds, else the default one.
std::string CatalogVersion(const CloudContext& ctx, const json& args);

// Echo of the player's read-only records of these keys, as a get-user-data result.
json Echo(CloudContext& ctx, const std::vector<std::string>& keys);
// Reward-grant data of a grant; Granted(ctx) with nothing granted holds the balances.
json Granted(const GrantResult& grant);
json NothingGranted(CloudContext& ctx);
// Grants one bundle by id from the request's catalog version.
json GrantBundle(CloudContext& ctx, const std::string& bundleId, const json& args);
json Currency(const ModifyCurrencyResult& change);

// A function whose changing answer ("ok" or "success") is kept for the replay
// window: the same request from the same player inside it (a device retrying
// a reply it never received) gets that answer again, and nothing more is done.
CloudFunction Remembered(const std::string& name, CloudFunction fn);
// Registers each function by its name, Remembered.
void RegisterRemembered(CloudFunctionRegistry& registry,
                        std::initializer_list<std::pair<const char*, CloudFunction>> functions);

}  // namespace CloudReply
}  // namespace Services
