/*
 * Runs the server's side of achievements and of the one-time or timed gifts. Each cloud function
 * takes the context of the calling player and JSON arguments, looks up its rule on the server,
 * checks the stored state and answers with a "result" text. Achievement progress lives in
 * RewardStore, and a copy goes to the user data after a report or a reward; the hot-time and
 * social gifts keep their marks in read-only values.
 */
#include "services/backend/AchievementFunctions.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudReply.h"
#include "services/backend/MailFunctions.h"
#include "services/backend/RecordCodec.h"
#include "services/backend/RewardStore.h"
#include "services/backend/TimeText.h"

namespace Services {

using nlohmann::json;
using namespace CloudReply;

namespace {

// The server's definition: {"reward": "GC", "GJ" or a catalog item id, "amount": n}.
json Definition(const CloudContext& ctx, const std::string& name) {
    // Null stands for a missing table, an unknown name and an entry that is not an object alike,
    // so callers need one test.
    json table = Rule(ctx, "Achievements");
    if (!table.is_object() || !table.contains(name) || !table[name].is_object()) return nullptr;
    return table[name];
}

// The device reads progress from user data "AchievementData"; the server's
// table is the truth and is written out whole after every change.
void MirrorProgress(CloudContext& ctx) {
    json map = json::object();
    for (const auto& [name, state] : RewardStore(ctx.Store()).Achievements(ctx.PlayerId()))
        map[name] = {{"PercentCompleted", state.first}, {"ReciveReward", state.second}};
    ctx.SetUserValue("AchievementData", map.dump(), DataPermission::Private);
}

json ReportAchievement(CloudContext& ctx, const json& args) {
    const std::string name = Text(args, "AchievementId");
    auto pct = args.find("PercentCompleted");
    // The type is tested before get<double>(), which would throw on a text; a missing, non-numeric
    // or infinite value is refused before anything is stored.
    if (pct == args.end() || !pct->is_number() || !std::isfinite(pct->get<double>()))
        Refuse("PercentCompleted must be a number");
    // Only achievements the server defines are stored; an unknown name leaves no row behind.
    if (Definition(ctx, name).is_null()) return json{{"result", "failed"}};
    // Progress is held between 0 and 100: a reported 130 is stored as 100, and -5 as 0.
    RewardStore(ctx.Store())
        .SetAchievementProgress(ctx.PlayerId(), name, std::clamp(pct->get<double>(), 0.0, 100.0));
    MirrorProgress(ctx);
    return json{{"result", "success"}};
}

// The reward is the server's; what the device names as reward and amount is
// not read.
json AchievementReward(CloudContext& ctx, const json& args) {
    const std::string name = Text(args, "AchievementName");
    json def = Definition(ctx, name);
    // A missing definition becomes an empty reward and amount 0, so the check below turns it away
    // together with an incomplete one.
    const std::string reward = def.is_object() ? def.value("reward", "") : "";
    const int amount = def.is_object() ? def.value("amount", 0) : 0;
    if (reward.empty() || amount <= 0) return json{{"result", "failed"}};
    RewardStore rewards(ctx.Store());
    auto [percent, taken] = rewards.Achievement(ctx.PlayerId(), name);
    // Tested before the percentage, so a reward already collected answers "already" whatever the
    // progress says.
    if (taken) return json{{"result", "already"}};
    if (percent < 100.0) return json{{"result", "failed"}};
    // Marked as taken before anything is granted, so a failure in between cannot lead to a second
    // grant.
    rewards.TakeAchievementReward(ctx.PlayerId(), name);
    json reply = {
        {"result", "success"}, {"RewardId", reward}, {"RewardAmount", std::to_string(amount)}};
    if (reward == "GC" || reward == "GJ") {
        ctx.AddCurrency(reward, amount);
    } else {
        // One list entry per piece: an amount of 3 passes the same item id three times.
        ctx.GrantItems(std::vector<std::string>(static_cast<size_t>(amount), reward),
                       CatalogVersion(ctx, args));
        // Read after the grant, so that the reply can show the new items.
        reply["getInventory"] = InventoryResult{ctx.Store().Inventory(ctx.PlayerId()),
                                                ctx.Store().Balances(ctx.PlayerId())};
    }
    MirrorProgress(ctx);
    return reply;
}

// Hot time: a gift mail once in each window of the day the server lists
// ({"startHour", "endHour", "sender", "message", "gift", "amount"}, UTC).
json HotTimeReward(CloudContext& ctx, const json&) {
    json windows = Rule(ctx, "HotTime");
    if (!windows.is_array()) return json{{"result", "none"}};
    // Midnight UTC of the current day; the window hours are added to it.
    const TimePoint day = std::chrono::floor<std::chrono::days>(ctx.Now());
    for (const auto& w : windows) {
        const int from = w.value("startHour", 0), to = w.value("endHour", 0);
        const TimePoint start = day + std::chrono::hours(from);
        const TimePoint end = day + std::chrono::hours(to);
        // The end is exclusive: a window from 12 to 14 is open at 12:00 and at 13:59, but not at
        // 14:00.
        if (ctx.Now() < start || ctx.Now() >= end) continue;
        const std::string label = std::to_string(from) + "-" + std::to_string(to);
        // One time serves all windows. After a gift at 12:10, a call at 13:00 in a window from 12
        // finds 12:10 not before 12:00 and answers "already"; in a window from 18 the same 12:10
        // is earlier than the start, so a new gift is due. A missing or unreadable time counts as
        // no gift yet.
        auto last = ctx.ReadOnlyValue("HotTime-UpdateTime");
        auto lastTime = last ? TimeText::Parse(*last) : std::nullopt;
        if (lastTime && *lastTime >= start) return json{{"result", "already"}, {"hotTime", label}};
        MailRow mail;
        mail.sender = w.value("sender", "");
        mail.message = w.value("message", "");
        mail.giftKind = "currency";
        mail.giftId = w.value("gift", "GC");
        mail.amount = w.value("amount", 0);
        SendMail(ctx, mail);
        ctx.SetReadOnlyValue("HotTime-UpdateTime", TimeText::Format(ctx.Now()));
        return json{{"result", "ok"}, {"hotTime", label}};
    }
    return json{{"result", "none"}};
}

// Once per account, and only for an account signed in with the social network.
json FacebookReward(CloudContext& ctx, const json&) {
    if (ctx.ReadOnlyValue("IsFBReward").value_or("") == "true") return json{{"result", "already"}};
    // One identity of kind "social" among those of the account is enough.
    bool linked = false;
    for (const auto& kind : ctx.Store().IdentityKindsOf(ctx.PlayerId()))
        linked = linked || kind == "social";
    if (!linked) return json{{"result", "failed"}};
    json rule = Rule(ctx, "FacebookReward");
    const std::string code = rule.is_object() ? rule.value("currency", "GJ") : "GJ";
    const int amount = rule.is_object() ? rule.value("amount", 0) : 0;
    // A negative amount in the rule is raised to 0, so the gift can never take currency away.
    ModifyCurrencyResult change = ctx.AddCurrency(code, std::max(0, amount));
    ctx.SetReadOnlyValue("IsFBReward", "true");
    return json{{"result", "ok"}, {"CurrencyResult", Currency(change)}};
}

}  // namespace

// The names are the ones callers ask for, so they must stay as they are. The wrapped functions
// hand Remembered the same name they are registered under.
void RegisterAchievementFunctions(CloudFunctionRegistry& registry) {
    registry.Register("ReportAchievement", ReportAchievement);
    registry.Register("GetAchievementReward_0226",
                      Remembered("GetAchievementReward_0226", AchievementReward));
    registry.Register("GetHotTimeReward", HotTimeReward);
    registry.Register("SetFacebookReward", Remembered("SetFacebookReward", FacebookReward));
}

}  // namespace Services
