#include "services/backend/DailyRewardFunctions.h"

#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/CloudReply.h"
#include "services/backend/TimeText.h"

namespace Services {

using nlohmann::json;
using namespace CloudReply;

namespace {

constexpr int kDays = 7;
constexpr const char* kDay = "LoginDay";                 // cycle place of the last claim, 0..6
constexpr const char* kDayTime = "LoginDay-UpdateTime";  // when it was claimed

struct Today {
    int day = 0;         // today's place in the cycle, 0..6
    bool taken = false;  // today's reward was claimed
};

// One place per UTC day after a claim, whatever the days between; the place
// after day 7 is day 1 again.
Today LoginToday(CloudContext& ctx) {
    auto text = ctx.ReadOnlyValue(kDayTime);
    auto last = text ? TimeText::Parse(*text) : std::nullopt;
    if (!last) return Today{};
    json j = {{"v", ctx.ReadOnlyValue(kDay).value_or("0")}};
    const int claimed =
        static_cast<int>(std::clamp<int64_t>(Integer(j, "v").value_or(0), 0, kDays - 1));
    using std::chrono::days;
    if (std::chrono::floor<days>(*last) >= std::chrono::floor<days>(ctx.Now()))
        return Today{claimed, true};
    return Today{(claimed + 1) % kDays, false};
}

std::string Flag(bool b) {
    return b ? "True" : "False";
}

json GetLoginDays(CloudContext& ctx, const json&) {
    const Today t = LoginToday(ctx);
    return json{{"result", "ok"}, {"loginDay", t.day}, {"loginReward", Flag(t.taken)}};
}

// The reward of the day is the server's table's; "conditionValue" is not read.
json DailyReward(CloudContext& ctx, const json& args) {
    const int index = RequiredInteger(args, "index", 1, kDays);
    const Today t = LoginToday(ctx);
    json reply = {{"reward", Flag(t.taken)}};
    if (t.taken || index != t.day + 1) {
        reply["result"] = t.taken ? "already" : "failed";
        reply["rewardbox"] = NothingGranted(ctx);
        return reply;
    }
    json table = Rule(ctx, "DailyRewards");
    if (!table.is_array() || table.size() != kDays || !table[t.day].is_string())
        Refuse("no daily reward for day " + std::to_string(index));
    reply["rewardbox"] = GrantBundle(ctx, table[t.day].get<std::string>(), args);
    ctx.SetReadOnlyValue(kDay, std::to_string(t.day));
    ctx.SetReadOnlyValue(kDayTime, TimeText::Format(ctx.Now()));
    reply["result"] = "ok";
    reply["reward"] = Flag(true);
    return reply;
}

}  // namespace

void RegisterDailyRewardFunctions(CloudFunctionRegistry& registry) {
    registry.Register("GetLoginDays", GetLoginDays);
    registry.Register("DailyReward", DailyReward);
}

}  // namespace Services
