/*
 * Shared pieces for cloud functions: argument reads, rules from the title's server data, reply
 * shapes and a replay guard. A rule that is absent or unreadable falls back to a default instead
 * of failing the call. Functions registered through RegisterRemembered are wrapped, so a repeated
 * call within a time window gets the stored reply and does not run again.
 */
#include "services/backend/CloudReply.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudContext.h"
#include "services/backend/RecordCodec.h"
#include "services/backend/RewardStore.h"
#include "services/backend/TitleContent.h"

namespace Services::CloudReply {

namespace {
int64_t ToMs(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
constexpr int kDefaultReplaySeconds = 30;
}  // namespace

// Returns nothing for absent and malformed values alike, leaving the caller to choose between
// refusing and a default.
std::optional<int64_t> Integer(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (!it->is_string()) return std::nullopt;
    const std::string& s = it->get_ref<const std::string&>();
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars takes no leading space or plus sign and reports overflow, so "42" passes while "
    // 42", "+42", "42a" and numbers beyond 64 bits do not.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Both bounds are inclusive and must fit in an int, since the range check is what makes the cast
// below lossless.
int RequiredInteger(const json& args, const char* key, int64_t low, int64_t high) {
    auto v = Integer(args, key);
    if (!v || *v < low || *v > high)
        Refuse(std::string(key) + " must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high));
    return static_cast<int>(*v);
}

std::string Text(const json& args, const char* key) {
    auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json Rule(const CloudContext& ctx, const std::string& key) {
    const auto& data = ctx.Content().ServerData();
    auto it = data.find(key);
    if (it == data.end()) return nullptr;
    json j = json::parse(it->second, nullptr, false);
    return j.is_discarded() ? json(nullptr) : j;
}

int RuleInt(const CloudContext& ctx, const std::string& key, const char* member, int fallback) {
    json j = Rule(ctx, key);
    // A null member name means the rule is itself the number; otherwise the number is looked up
    // inside the rule's object.
    if (member) j = j.is_object() && j.contains(member) ? j[member] : json(nullptr);
    return j.is_number_integer() ? j.get<int>() : fallback;
}

// Tries both spellings and takes the first that names a known catalog, so an unknown version falls
// back to the default rather than failing.
std::string CatalogVersion(const CloudContext& ctx, const json& args) {
    for (const char* key : {"CatalogVersion", "catalogversion"}) {
        const std::string v = Text(args, key);
        if (!v.empty() && ctx.Content().Catalog(v)) return v;
    }
    return ctx.Content().DefaultCatalogVersion();
}

json Echo(CloudContext& ctx, const std::vector<std::string>& keys) {
    return ctx.ReadOnlyEcho(keys);
}

json Granted(const GrantResult& grant) {
    return json{
        {"result", "ok"}, {"ItemGrantResults", grant.items}, {"VirtualCurrency", grant.balances}};
}

// Has the same members as Granted, so a device can read both replies the same way; the balances
// are the current ones.
json NothingGranted(CloudContext& ctx) {
    return json{{"result", "none"},
                {"ItemGrantResults", json::array()},
                {"VirtualCurrency", ctx.Store().Balances(ctx.PlayerId())}};
}

json GrantBundle(CloudContext& ctx, const std::string& bundleId, const json& args) {
    return Granted(ctx.GrantItems({bundleId}, CatalogVersion(ctx, args)));
}

json Currency(const ModifyCurrencyResult& change) {
    return change;
}

CloudFunction Remembered(const std::string& name, CloudFunction fn) {
    return [name, fn = std::move(fn)](CloudContext& ctx, const json& args) -> json {
        RewardStore rewards(ctx.Store());
        // The argument text is part of the key, so different arguments run separately. Object
        // members are dumped in sorted order, so the order they were sent in makes no difference.
        const std::string key = args.dump();
        const int64_t now = ToMs(ctx.Now());
        const int window = RuleInt(ctx, "ReplayWindowSeconds", nullptr, kDefaultReplaySeconds);
        // The window is in seconds and the clock in milliseconds: the default 30 looks back 30000
        // ms.
        if (auto kept = rewards.RecentReply(ctx.PlayerId(), name, key, now - window * 1000LL))
            return json::parse(*kept);
        json reply = fn(ctx, args);
        const std::string result = reply.is_object() ? reply.value("result", "") : "";
        // Only successful results are kept. After any other result, or an exception from fn, the
        // same call runs again in full.
        if (result == "ok" || result == "success")
            rewards.PutReply(ctx.PlayerId(), name, key, reply.dump(), now);
        return reply;
    };
}

void RegisterRemembered(CloudFunctionRegistry& registry,
                        std::initializer_list<std::pair<const char*, CloudFunction>> functions) {
    // The name serves both as the registry key and as part of the replay key, so equal arguments
    // to two functions don't share a reply.
    for (const auto& [name, fn] : functions) registry.Register(name, Remembered(name, fn));
}

}  // namespace Services::CloudReply
