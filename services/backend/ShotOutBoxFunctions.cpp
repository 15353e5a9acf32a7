#include "services/backend/ShotOutBoxFunctions.h"

#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/CloudReply.h"
#include "services/backend/TimeText.h"
#include "services/backend/TitleContent.h"

namespace Services {

using nlohmann::json;
using namespace CloudReply;

namespace {

using std::chrono::hours;
using std::chrono::minutes;

std::string TimeKey(const std::string& label) {
    return label + "-UpdateTime";
}

std::optional<TimePoint> StoredTime(CloudContext& ctx, const std::string& key) {
    auto text = ctx.ReadOnlyValue(key);
    return text ? TimeText::Parse(*text) : std::nullopt;
}

// The root bundle the catalog marks with the label in its custom data.
std::string RootBundle(CloudContext& ctx, const json& args, const std::string& label) {
    const CatalogItem* item =
        ctx.Content().FindItemByCustomData(CatalogVersion(ctx, args), label, label);
    if (!item) Refuse("no reward is set for " + label);
    return item->itemId;
}

TimePoint StartOfDay(TimePoint t) {
    return std::chrono::floor<std::chrono::days>(t);
}

// ---- a play's lock and claim ----
// A play ends with Count -1, which opens one claim that the play's result
// (Count >= 0) then takes. On a free label it locks the label until the
// server's time. While locked, the challenge's result popup offers further
// plays after a video: each one's Count -1 opens one more claim and restarts
// the lock, up to the plays one lock allows. A claim without a play, a second
// claim of one play, or a play past those allowed gets "errortime".

struct Claim {
    bool ok = false;
    int count = 0;  // the play's count when a claim was taken
};

Claim LockOrClaim(CloudContext& ctx, const std::string& label, int count) {
    const std::string claimKey = label + "-Claim";
    const std::string playsKey = label + "-Plays";
    const bool open = ctx.ReadOnlyValue(claimKey).value_or("") == "open";
    if (count < 0) {
        auto lockedUntil = StoredTime(ctx, TimeKey(label));
        const bool locked = lockedUntil && *lockedUntil > ctx.Now();
        if (locked && open) return Claim{true, 0};  // this play's lock, sent again
        // A lock stored before plays were counted was made by one play.
        json stored = {{"v", ctx.ReadOnlyValue(playsKey).value_or("1")}};
        const int64_t plays = locked ? Integer(stored, "v").value_or(1) + 1 : 1;
        if (plays > RuleInt(ctx, "ShotOutPlaysPerLock", nullptr, 4)) return Claim{false, 0};
        const int lock = RuleInt(ctx, "ShotOutLockMinutes", nullptr, 360);
        ctx.SetReadOnlyValue(TimeKey(label), TimeText::Format(ctx.Now() + minutes(lock)));
        ctx.SetReadOnlyValue(playsKey, std::to_string(plays));
        ctx.SetReadOnlyValue(claimKey, "open");
        return Claim{true, 0};
    }
    if (!open) return Claim{false, 0};
    ctx.SetReadOnlyValue(claimKey, "taken");
    return Claim{true, count};
}

int PlayCount(const json& args) {
    return RequiredInteger(args, "Count", -1, 1000000);
}

json LabelReply(CloudContext& ctx, const std::string& result, const std::string& label, int count,
                std::vector<std::string> keys) {
    keys.insert(keys.begin(), TimeKey(label));
    return json{
        {"result", result}, {"action", label}, {"count", count}, {"userData", Echo(ctx, keys)}};
}

json ChallengeBox(CloudContext& ctx, const json& args, const std::string& label) {
    const Claim c = LockOrClaim(ctx, label, PlayCount(args));
    if (!c.ok) return LabelReply(ctx, "errortime", label, 0, {});
    if (c.count < 1) return LabelReply(ctx, "ok", label, 0, {});
    const int tier = std::min(c.count, RuleInt(ctx, "ChallengeBoxTiers", nullptr, 4));
    json grant = GrantBundle(ctx, RootBundle(ctx, args, label + "-" + std::to_string(tier)), args);
    json reply = LabelReply(ctx, "ok", label, 1, {});
    reply["rewardbox"] = grant;
    return reply;
}

// Once per account.
json TutorialBox(CloudContext& ctx, const json& args) {
    const std::string label = "TutorialBox";
    if (PlayCount(args) < 0) Refuse("the tutorial box is claimed with a count of 1");
    if (ctx.ReadOnlyValue(TimeKey(label))) return LabelReply(ctx, "already", label, 0, {});
    json grant = GrantBundle(ctx, RootBundle(ctx, args, label), args);
    ctx.SetReadOnlyValue(TimeKey(label), TimeText::Format(ctx.Now()));
    json reply = LabelReply(ctx, "ok", label, 1, {});
    reply["rewardbox"] = grant;
    return reply;
}

// The free box: once in each twelve-hour UTC window (00:00-12:00, 12:00-24:00);
// an instant exactly on 00:00:00 or 12:00:00 still belongs to the window that
// ends there, as the device counts it.
TimePoint FreeBoxWindowStart(TimePoint now) {
    const auto second = std::chrono::floor<std::chrono::seconds>(now);
    const auto day = StartOfDay(second);
    auto sinceMidnight = second - day;
    int window = static_cast<int>(sinceMidnight / hours(12));
    if (sinceMidnight % hours(12) == std::chrono::seconds(0)) --window;
    return day + hours(12) * window;
}

// The device asks with {Box, catalogversion} alone: no count is read.
json FreeBox(CloudContext& ctx, const json& args) {
    const std::string label = "FreeBox";
    auto last = StoredTime(ctx, TimeKey(label));
    if (last && *last >= FreeBoxWindowStart(ctx.Now()))
        return LabelReply(ctx, "errortime", label, 0, {});
    json grant = GrantBundle(ctx, RootBundle(ctx, args, label), args);
    ctx.SetReadOnlyValue(TimeKey(label), TimeText::Format(ctx.Now()));
    json reply = LabelReply(ctx, "ok", label, 1, {});
    reply["rewardbox"] = grant;
    return reply;
}

// ---- ad-movie box ----
// Boxes 1..perDay a UTC day; after box n the next waits the cool-down of
// title data "AdMovieBoxCoolTime" at n + 1 (what the device shows). The day's
// count starts again at the next 00:00 UTC after its first box.

constexpr const char* kAdCount = "AdMovieBox-Count";
constexpr const char* kAdTime = "AdMovieBox-UpdateTime";
constexpr const char* kAdDay = "AdMovieBoxDay-UpdateTime";

struct AdBox {
    std::string result;
    json grant;
};

int AdCount(CloudContext& ctx) {
    auto day = StoredTime(ctx, kAdDay);
    if (!day || *day <= ctx.Now()) return 1;
    json j = {{"v", ctx.ReadOnlyValue(kAdCount).value_or("1")}};
    return static_cast<int>(std::max<int64_t>(1, Integer(j, "v").value_or(1)));
}

AdBox TakeAdBox(CloudContext& ctx, const json& args) {
    const int count = AdCount(ctx);
    if (count > RuleInt(ctx, "AdMovieBoxPerDay", nullptr, 7))
        return AdBox{"errorcount", NothingGranted(ctx)};
    auto coolUntil = StoredTime(ctx, kAdTime);
    if (coolUntil && *coolUntil > ctx.Now()) return AdBox{"errortime", NothingGranted(ctx)};
    json grant = GrantBundle(
        ctx, RootBundle(ctx, args, "AdMovieBox-" + std::to_string(std::min(count, 9))), args);
    json cool = json::parse(ctx.Content().TitleData().count("AdMovieBoxCoolTime")
                                ? ctx.Content().TitleData().at("AdMovieBoxCoolTime")
                                : "[]",
                            nullptr, false);
    int wait = 0;
    if (cool.is_array() && !cool.empty()) {
        const auto& entry = cool[std::min(static_cast<size_t>(count) + 1, cool.size() - 1)];
        if (entry.is_number_integer()) wait = std::max(0, entry.get<int>());
    }
    if (count == 1)
        ctx.SetReadOnlyValue(kAdDay, TimeText::Format(StartOfDay(ctx.Now()) + hours(24)));
    ctx.SetReadOnlyValue(kAdCount, std::to_string(count + 1));
    ctx.SetReadOnlyValue(kAdTime, TimeText::Format(ctx.Now() + minutes(wait)));
    return AdBox{"ok", grant};
}

json AdMovieBox(CloudContext& ctx, const json& args) {
    const std::string label = "AdMovieBox";
    const int count = PlayCount(args);
    const std::vector<std::string> keys = {kAdCount, kAdDay};
    if (count != 1) {  // the popup's cancel path: nothing taken
        if (count != -1) Refuse("the ad-movie box is claimed with a count of 1");
        return LabelReply(ctx, "ok", label, 0, keys);
    }
    AdBox box = TakeAdBox(ctx, args);
    json reply = LabelReply(ctx, box.result, label, box.result == "ok" ? 1 : 0, keys);
    reply["rewardbox"] = box.grant;
    return reply;
}

json AdRewardBox(CloudContext& ctx, const json& args) {
    AdBox box = TakeAdBox(ctx, args);
    json reply = {
        {"result", box.result}, {"adrewardcount", AdCount(ctx)}, {"rewardbox", box.grant}};
    if (auto t = ctx.ReadOnlyValue(kAdTime)) reply["adupdateTime"] = *t;
    if (auto t = ctx.ReadOnlyValue(kAdDay)) reply["adupdateDayTime"] = *t;
    return reply;
}

json GetRewardBox(CloudContext& ctx, const json& args) {
    const std::string label = Text(args, "Box");
    if (label == "MovingBalloonBox" || label == "CrossingRiverBox" || label == "DesertHighwayBox")
        return ChallengeBox(ctx, args, label);
    if (label == "TutorialBox") return TutorialBox(ctx, args);
    if (label == "FreeBox") return FreeBox(ctx, args);
    if (label == "AdMovieBox") return AdMovieBox(ctx, args);
    Refuse("no box " + label.substr(0, 64));
}

// The warm-up challenge's coins: the server's amount for the play's count.
json SingleRewardCoin(CloudContext& ctx, const json& args) {
    const std::string label = Text(args, "Label");
    json table = Rule(ctx, "SingleRewardCoins");
    if (!table.is_object() || !table.contains(label) || !table[label].is_array() ||
        table[label].empty())
        Refuse("no coin reward " + label.substr(0, 64));
    const Claim c = LockOrClaim(ctx, label, PlayCount(args));
    int coin = 0;
    if (c.ok && c.count > 0) {
        const auto& coins = table[label];
        coin = coins[std::min(static_cast<size_t>(c.count), coins.size() - 1)].get<int>();
        if (coin > 0) ctx.AddCurrency("GC", coin);
    }
    json reply = LabelReply(ctx, c.ok ? "ok" : "errortime", label, c.count, {});
    reply["coin"] = coin;
    return reply;
}

// Once per account, while the title has the share switched on.
json MovieShare(CloudContext& ctx, const json&) {
    const std::string key = TimeKey("MovieShare");
    const auto& title = ctx.Content().TitleData();
    json share = json::parse(
        title.count("GameMovieShareURL") ? title.at("GameMovieShareURL") : "{}", nullptr, false);
    const bool active = share.is_object() && share.value("Active", "") == "true";
    if (!active) return json{{"result", "failed"}};
    if (ctx.ReadOnlyValue(key)) return json{{"result", "already"}};
    const int jewels = RuleInt(ctx, "MovieShareReward", "GJ", 0);
    const int coins = RuleInt(ctx, "MovieShareReward", "GC", 0);
    ModifyCurrencyResult gj = ctx.AddCurrency("GJ", jewels);
    ModifyCurrencyResult gc = ctx.AddCurrency("GC", coins);
    ctx.SetReadOnlyValue(key, TimeText::Format(ctx.Now()));
    return json{{"result", "ok"},
                {"userData", Echo(ctx, {key})},
                {"addUserVirtualCurrency",
                 {{"addJewelry", jewels},
                  {"addCoin", coins},
                  {"AddJewelryUserVirtualCurrency", Currency(gj)},
                  {"AddCoinUserVirtualCurrency", Currency(gc)}}}};
}

}  // namespace

void RegisterShotOutBoxFunctions(CloudFunctionRegistry& registry) {
    RegisterRemembered(registry, {
                                     {"GetRewardBox", GetRewardBox},
                                     {"GetSingleRewardCoin", SingleRewardCoin},
                                     {"AdRewardBox_0522", AdRewardBox},
                                     {"MovieShare", MovieShare},
                                 });
}

}  // namespace Services
