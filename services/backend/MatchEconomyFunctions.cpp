#include "services/backend/MatchEconomyFunctions.h"

#include <algorithm>
#include <cstdlib>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudArgs.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/RewardBoxFunctions.h"
#include "services/backend/TimeText.h"
#include "services/backend/TitleContent.h"

namespace Services {

using nlohmann::json;
using namespace CloudArgs;

namespace {

// A resend of the same request inside this window is a retry of one the
// server already carried out: it is answered again and changes nothing.
constexpr int64_t kReplayWindowMs = 10 * 60 * 1000;
// The stake agreed before the game stays good this long.
constexpr int64_t kStakeLifetimeMs = 10 * 60 * 1000;
constexpr int kMaxRating = 1000000;
constexpr int kBoxSlots = 4;
const char* const kPending = "Match-Pending";
const char* const kStake = "Match-Stake";

// A player's match figures as the server keeps them (statistics "grade",
// "win", "lose", "winningStreak", "prevWinningStreak"), mirrored into the
// public user data the profile screens read.
struct MatchFigures {
    int score = 0;
    int win = 0;
    int lose = 0;
    int streak = 0;
    int prevStreak = 0;
};

struct MapRow {
    std::string name;
    int score = 0;  // rating needed to enter
    int fee = 0;
    int reward = 0;  // coins for a win
    int box = 0;     // reward box kind put into a free slot on a win
};

std::optional<MapRow> FindMap(CloudContext& ctx, const std::string& name) {
    const auto& title = ctx.Content().TitleData();
    auto it = title.find("MatchMapTable");
    if (it == title.end()) return std::nullopt;
    json rows = json::parse(it->second, nullptr, false);
    if (!rows.is_array()) return std::nullopt;
    for (const auto& r : rows) {
        if (!r.is_object() || r.value("name", "") != name) continue;
        return MapRow{name, r.value("score", 0), r.value("fee", 0), r.value("reward", 0),
                      r.value("box", 0)};
    }
    return std::nullopt;
}

MapRow MapOf(CloudContext& ctx, const std::string& name) {
    auto row = FindMap(ctx, name);
    if (!row) Refuse("no 1-vs-1 map " + name.substr(0, 64));
    return *row;
}

MatchFigures LoadFigures(CloudContext& ctx, const std::string& id) {
    return MatchFigures{Statistic(ctx, id, "grade"), Statistic(ctx, id, "win"),
                        Statistic(ctx, id, "lose"), Statistic(ctx, id, "winningStreak"),
                        Statistic(ctx, id, "prevWinningStreak")};
}

void SaveFigures(CloudContext& ctx, const MatchFigures& f) {
    auto& store = ctx.Store();
    const auto& id = ctx.PlayerId();
    store.SetStatistic(id, "grade", f.score);
    store.SetStatistic(id, "win", f.win);
    store.SetStatistic(id, "lose", f.lose);
    store.SetStatistic(id, "winningStreak", f.streak);
    store.SetStatistic(id, "prevWinningStreak", f.prevStreak);
    // Other players read these for the profile; the server's copy is the statistics.
    for (const auto& [key, value] : {std::pair<const char*, int>{"Score", f.score},
                                     {"Win", f.win},
                                     {"Lose", f.lose},
                                     {"WinningStreak", f.streak}})
        ctx.SetUserValue(key, std::to_string(value), DataPermission::Public);
}

json FiguresJson(const MatchFigures& f) {
    return json{{"score", f.score},
                {"win", f.win},
                {"lose", f.lose},
                {"streak", f.streak},
                {"prev", f.prevStreak}};
}

MatchFigures FiguresFrom(const json& j) {
    return MatchFigures{j.value("score", 0), j.value("win", 0), j.value("lose", 0),
                        j.value("streak", 0), j.value("prev", 0)};
}

// The rating step of one game: larger for beating a stronger player.
int WinStep(int myScore, int otherScore) {
    const int d = (otherScore - myScore) / 12;
    int step = std::abs(d + 33);
    if (step % 2) ++step;
    return std::clamp(step, 5, 45);
}

int LossStep(int myScore, int otherScore) {
    const int d = (otherScore - myScore) / 12;
    int step = std::abs(d - 30);
    if (step % 2) ++step;
    return std::min(step, 45);
}

bool SameGame(const json& rec, const std::string& map, bool allIn) {
    return rec.value("map", "") == map && rec.value("allIn", false) == allIn;
}

bool Recent(CloudContext& ctx, const json& rec, const char* at, int64_t window) {
    return Ms(ctx.Now()) - rec.value(at, int64_t{0}) < window;
}

std::string Num(int v) {
    return std::to_string(v);
}

// The opponent's rating: the server's own for an account, else what the
// device reported (the computer opponent), kept within the rating range.
int OpponentScore(CloudContext& ctx, const std::string& otherId, int64_t reported) {
    if (!otherId.empty() && otherId != ctx.PlayerId()) {
        auto row = ctx.Store().FindAccount(otherId);
        if (row && !row->deleted) return Statistic(ctx, otherId, "grade");
    }
    return static_cast<int>(std::clamp<int64_t>(reported, 0, kMaxRating));
}

json UpdateOtherPlayInfo(CloudContext& ctx, const json& args) {
    const std::string otherId = Text(args, "OtherPlayFabId", false);
    const int64_t reported = Integer(args, "OtherPlayerScore", 0);
    const std::string map = Text(args, "MapName");
    const bool allIn = Flag(args, "IsAllIn");
    MapOf(ctx, map);
    int stake = 0;
    if (allIn) {
        stake = ctx.Balance("GC");
        // Against another account both stake the smaller of the two balances;
        // the computer opponent has no balance of its own.
        if (!otherId.empty() && otherId != ctx.PlayerId()) {
            auto row = ctx.Store().FindAccount(otherId);
            if (row && !row->deleted) stake = std::min(stake, ctx.Store().Balance(otherId, "GC"));
        }
    }
    SetRecord(ctx, kStake,
              json{{"other", otherId},
                   {"otherScore", OpponentScore(ctx, otherId, reported)},
                   {"map", map},
                   {"allIn", allIn},
                   {"stake", stake},
                   {"at", Ms(ctx.Now())}});
    return json{{"result", "ok"}, {"coin", Num(stake)}};
}

json PayToEntryFee(CloudContext& ctx, const json& args) {
    const std::string map = Text(args, "MapName");
    const bool allIn = Flag(args, "IsAllIn");
    const MapRow row = MapOf(ctx, map);
    json pending = Record(ctx, kPending);
    MatchFigures f = LoadFigures(ctx, ctx.PlayerId());
    if (pending.is_object() && pending.value("state", "") == "open") {
        if (SameGame(pending, map, allIn) && Recent(ctx, pending, "opened", kReplayWindowMs))
            return pending["reply"];
        // A game left without a claim is lost: its loss was counted when it
        // was paid for, its rating goes now. The new game is the pending one.
        f.score =
            std::max(0, f.score - LossStep(f.score, OpponentScore(ctx, pending.value("other", ""),
                                                                  pending.value("otherScore", 0))));
    }
    if (f.score < row.score) Refuse("a rating of " + Num(row.score) + " is needed for " + map);

    json stake = Record(ctx, kStake);
    const bool stakeFits = stake.is_object() && SameGame(stake, map, allIn) &&
                           Recent(ctx, stake, "at", kStakeLifetimeMs);
    int fee = row.fee;
    if (allIn) {
        if (!stakeFits) Refuse("no all-in stake agreed for " + map);
        fee = stake.value("stake", 0);
        if (fee <= 0) Refuse("an all-in game needs coins");
    }
    if (ctx.Balance("GC") < fee) Refuse("Lack of coin");
    if (fee > 0) ctx.AddCurrency("GC", -fee);

    const MatchFigures before = f;
    // Counted as lost until the reward is claimed, so leaving a game costs a loss.
    f.lose += 1;
    f.prevStreak = f.streak;
    f.streak = 0;
    SaveFigures(ctx, f);

    json reply{{"result", "ok"},
               {"coin", Num(-fee)},
               {"score", Num(f.score)},
               {"lose", Num(f.lose)},
               {"prevWinningStreak", Num(f.prevStreak)}};
    SetRecord(ctx, kPending,
              json{{"state", "open"},
                   {"map", map},
                   {"allIn", allIn},
                   {"fee", fee},
                   {"opened", Ms(ctx.Now())},
                   {"other", stakeFits ? stake.value("other", "") : ""},
                   {"otherScore", stakeFits ? stake.value("otherScore", 0) : 0},
                   {"before", FiguresJson(before)},
                   {"reply", reply}});
    return reply;
}

// The reward box slots as the device reads them back after a game.
void EchoSlots(CloudContext& ctx, std::map<std::string, std::string>& slots,
               std::map<std::string, std::string>& types) {
    for (int n = 1; n <= kBoxSlots; ++n) {
        const std::string s = Num(n);
        if (auto state = ctx.ReadOnlyValue("RewardBox-" + s)) slots["RewardBox-" + s] = *state;
        if (auto purchase = ctx.ReadOnlyValue("RewardBoxPurchase-" + s))
            slots["RewardBoxPurchase-" + s] = *purchase;
        if (auto type = ctx.ReadOnlyValue("RewardBox-" + s + "-Type"))
            types["RewardBox-" + s + "-Type"] = *type;
    }
}

// Whether the opponent account already closed this very game in the given state.
bool OpponentClosedAs(CloudContext& ctx, const json& pending, const char* state) {
    const std::string otherId = pending.value("other", "");
    if (otherId.empty() || otherId == ctx.PlayerId()) return false;
    json theirs = RecordOf(ctx, otherId, kPending);
    return theirs.is_object() && theirs.value("other", "") == ctx.PlayerId() &&
           theirs.value("state", "") == state &&
           SameGame(theirs, pending.value("map", ""), pending.value("allIn", false)) &&
           std::llabs(theirs.value("opened", int64_t{0}) - pending.value("opened", int64_t{0})) <
               kReplayWindowMs;
}

// The pending match of the game the arguments name, or a refusal.
json PaidGame(CloudContext& ctx, const json& args, std::string& map, bool& allIn) {
    map = Text(args, "MapName");
    allIn = Flag(args, "IsAllIn");
    json pending = Record(ctx, kPending);
    if (!pending.is_object() || !SameGame(pending, map, allIn))
        Refuse("no entry fee was paid for this game");
    return pending;
}

// Closes the pending match with its answer, which a retry gets again.
json Close(CloudContext& ctx, json& pending, const char* state, const json& reply) {
    pending["state"] = state;
    pending["closed"] = Ms(ctx.Now());
    pending["reply"] = reply;
    SetRecord(ctx, kPending, pending);
    return reply;
}

json GetReward(CloudContext& ctx, const json& args) {
    bool win = Flag(args, "Win");
    std::string map;
    bool allIn = false;
    json pending = PaidGame(ctx, args, map, allIn);
    const std::string state = pending.value("state", "");
    if (state != "open") {
        // The retry of a claim the server already answered (a lost reply, or
        // the watchdog's resend): the same answer, nothing granted again.
        if ((state == "won" || state == "lost") && Recent(ctx, pending, "closed", kReplayWindowMs))
            return pending["reply"];
        Refuse("this game's reward was already claimed");
    }
    const MapRow row = MapOf(ctx, map);
    // Between two accounts one game has one outcome: the first claim stands,
    // a claim as won after the opponent's win or draw counts as lost.
    if (win &&
        (OpponentClosedAs(ctx, pending, "won") || OpponentClosedAs(ctx, pending, "returned")))
        win = false;
    MatchFigures f = LoadFigures(ctx, ctx.PlayerId());
    const int other =
        OpponentScore(ctx, pending.value("other", ""), pending.value("otherScore", 0));
    const int fee = pending.value("fee", 0);
    int coin = 0;
    int otherScore = other;
    std::map<std::string, std::string> slots, types;
    json reply{{"result", "ok"}};
    if (win) {
        coin = allIn ? 2 * fee : row.reward;
        if (coin > 0) ctx.AddCurrency("GC", coin);
        otherScore = std::max(0, other - LossStep(other, f.score));
        f.score = std::min(kMaxRating, f.score + WinStep(f.score, other));
        f.win += 1;
        f.lose = std::max(0, f.lose - 1);  // the loss counted when paying
        f.streak = f.prevStreak + 1;
        // A won game puts a box of the map's kind into the first empty open slot.
        if (row.box > 0 && PutRewardBox(ctx, row.box) >= 0) reply["action"] = "Add";
    } else {
        otherScore = std::min(kMaxRating, other + WinStep(other, f.score));
        f.score = std::max(0, f.score - LossStep(f.score, other));
    }
    EchoSlots(ctx, slots, types);
    SaveFigures(ctx, f);
    reply["userData"] = Echo(slots);
    reply["userDataBoxType"] = Echo(types);
    reply["coin"] = Num(coin);
    reply["score"] = Num(f.score);
    reply["otherScore"] = Num(otherScore);
    reply["win"] = Num(f.win);
    reply["lose"] = Num(f.lose);
    reply["winningStreak"] = Num(f.streak);
    return Close(ctx, pending, win ? "won" : "lost", reply);
}

json ReturnEntryFee(CloudContext& ctx, const json& args) {
    std::string map;
    bool allIn = false;
    json pending = PaidGame(ctx, args, map, allIn);
    const std::string state = pending.value("state", "");
    if (state == "returned" && Recent(ctx, pending, "closed", kReplayWindowMs))
        return pending["reply"];
    // A draw: the game may already have been reported as not won, never as won.
    if (state != "open" && state != "lost") Refuse("this game's fee cannot be returned");
    // One game has one outcome: a game the opponent account already claimed as won was no draw.
    if (OpponentClosedAs(ctx, pending, "won")) Refuse("the opponent won this game");
    const int fee = pending.value("fee", 0);
    if (fee > 0) ctx.AddCurrency("GC", fee);
    const MatchFigures before = FiguresFrom(pending.value("before", json::object()));
    SaveFigures(ctx, before);
    return Close(ctx, pending, "returned",
                 json{{"result", "ok"}, {"coin", Num(fee)}, {"score", Num(before.score)}});
}

}  // namespace

void RegisterMatchEconomyFunctions(CloudFunctionRegistry& registry) {
    registry.Register("UpdateOtherPlayInfo", UpdateOtherPlayInfo);
    registry.Register("PayToEntryFee_0422", PayToEntryFee);
    registry.Register("GetReward_0617", GetReward);
    registry.Register("ReturnEntryFee", ReturnEntryFee);
}

}  // namespace Services
