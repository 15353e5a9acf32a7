/*
 * Keeps players' distance records and fills data files with made-up players to stand beside real
 * ones. The record function checks the reported distances and the player's match record first,
 * then raises the statistics and copies them into public user data. Of the two seeding paths, one
 * writes account rows straight into an open store and the other sends requests through a service
 * it starts itself. Both take their figures from the same generator and end in the same
 * figure-writing function, so statistics and public copies are filled alike.
 */
#include "services/backend/LeaderboardFunctions.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "services/backend/BackendService.h"
#include "services/backend/BackendStore.h"
#include "services/backend/CloudArgs.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/CloudReply.h"
#include "services/backend/PortraitPictures.h"
#include "services/backend/TitleContent.h"

namespace Services {

using nlohmann::json;
using namespace CloudArgs;

namespace {

// The longest drive on record is about 563 yards; the game's items and wind
// carry a maxed-out player far past that, but not past this.
constexpr double kMaxDriveYards = 1200.0;
// A golfer's shots in one game, for the add-up total.
constexpr double kMaxShotsPerGame = 4.0;
// Distances count from a match paid for, until this long after it ended.
constexpr int64_t kLateReportMs = 10 * 60 * 1000;

// "LongHit" raises the best drive alone, "AddOn" raises both records, and "None" stores nothing
// and returns the current figures. The checks apply under each rule and come before the writes.
json UpdateDistanceLeaderboard(CloudContext& ctx, const json& args) {
    const std::string rule = Text(args, "Condition");
    const double best = Number(args, "BestDist");
    const double total = Number(args, "TotalDist");
    if (rule != "LongHit" && rule != "AddOn" && rule != "None") Refuse("unknown rule " + rule);
    // The total may reach 1200 * 4 = 4800 yards; zero and the limits themselves pass.
    if (best < 0 || total < 0 || best > kMaxDriveYards || total > kMaxDriveYards * kMaxShotsPerGame)
        Refuse("implausible distance");
    // Only a 1-vs-1 or computer game counts, and only one the player paid to enter.
    json match = Record(ctx, "Match-Pending");
    // An open match counts whatever its age. A closed one without a closing time reads as closed
    // at 0, long past the window.
    const bool live =
        match.is_object() && (match.value("state", "") == "open" ||
                              Ms(ctx.Now()) - match.value("closed", int64_t{0}) < kLateReportMs);
    if (!live) Refuse("no game is being played");

    const std::string& me = ctx.PlayerId();
    int bestStat = Statistic(ctx, me, "best");
    int totalStat = Statistic(ctx, me, "total");
    if (rule != "None") {
        // The fraction is dropped before comparing, so 301.9 against a stored 301 changes nothing,
        // and a shorter drive cannot lower the record.
        bestStat = std::max(bestStat, static_cast<int>(std::floor(best)));
        ctx.Store().SetStatistic(me, "best", bestStat);
        ctx.SetUserValue("BestLongHit", std::to_string(bestStat), DataPermission::Public);
    }
    if (rule == "AddOn") {
        totalStat = std::max(totalStat, static_cast<int>(std::floor(total)));
        ctx.Store().SetStatistic(me, "total", totalStat);
        ctx.SetUserValue("BestAddOn", std::to_string(totalStat), DataPermission::Public);
    }
    return json{{"result", "ok"},
                {"bestDistance", std::to_string(bestStat)},
                {"totalDistance", std::to_string(totalStat)}};
}

// The seeding run's own function: registered only in that run, never served.
json SeedFigures(CloudContext& ctx, const json& args) {
    auto& store = ctx.Store();
    const auto& me = ctx.PlayerId();
    for (const char* name : {"grade", "best", "total", "win", "lose"}) {
        const int v = static_cast<int>(Integer(args, name, 0));
        store.SetStatistic(me, name, v);
    }
    // Pairs each public user-data key with the argument that fills it. Those arguments are also
    // the statistic names above, so a new figure needs an entry in both lists.
    const std::pair<const char*, const char*> mirror[] = {{"Score", "grade"},
                                                          {"Win", "win"},
                                                          {"Lose", "lose"},
                                                          {"BestLongHit", "best"},
                                                          {"BestAddOn", "total"}};
    for (const auto& [key, stat] : mirror)
        ctx.SetUserValue(key, std::to_string(Integer(args, stat, 0)), DataPermission::Public);
    ctx.SetUserValue("PlayerState", "Idle", DataPermission::Public);
    ctx.SetUserValue("CountryCode", Text(args, "country"), DataPermission::Public);
    ctx.SetReadOnlyValue("CountryCode", Text(args, "country"));
    return json{{"result", "ok"}};
}

// Later runs find the same player by this id; another form would create new accounts beside the
// old ones.
std::string SeedCustomId(int i) {
    return "seed-player-" + std::to_string(i);
}

std::string SeedName(int i) {
    return "Golfer " + std::to_string(i);
}

// The figures of made-up players 1 to `count`, the same for the same count.
std::vector<json> SeedPlayerFigures(int count) {
    static const char* const kCountries[] = {"KR", "US", "JP", "GB", "DE", "FR", "BR", "VN", "CA"};
    // A fixed seed with plain remainders gives the same numbers under any standard library, which
    // the library's distributions do not promise. Each player takes four draws, so adding or
    // reordering one shifts the figures that follow.
    std::mt19937 random(20240501);
    std::vector<json> out;
    for (int i = 1; i <= count; ++i) {
        // Ratings spread from the top down, distances loosely following them.
        const int grade = std::max(0, 2000 - i * 2000 / std::max(count, 1));
        // With count 200, player 1 has grade 1990 and a best of 479 to 538; player 200 has grade 0
        // and 280 to 339.
        const int best = 280 + grade / 10 + static_cast<int>(random() % 60);
        const int games = 5 + static_cast<int>(random() % 60);
        // 30 to 69 percent of the games are won, rounded down: 10 games at 45 percent give 4 wins
        // and 6 losses.
        const int wins = games * (30 + static_cast<int>(random() % 40)) / 100;
        out.push_back(json{{"grade", grade},
                           {"best", best},
                           {"total", best * 2 - static_cast<int>(random() % 80)},
                           {"win", wins},
                           {"lose", games - wins},
                           {"country", kCountries[i % std::size(kCountries)]}});
    }
    return out;
}

// More than a board's pages need; a larger figure in the server data is a slip.
constexpr int kMaxTitlePlayers = 200;

}  // namespace

void SeedTitlePlayers(BackendStore& store, const TitleContent& content, TimePoint now,
                      std::mt19937_64& random, const std::function<std::string()>& newId) {
    CloudContext title({}, now, store, content, random);
    // A negative figure becomes 0 and seeds no one; 500 becomes 200.
    const int count = std::clamp(CloudReply::RuleInt(title, "LeaderboardPlayers", nullptr, 0), 0,
                                 kMaxTitlePlayers);
    if (count == 0) return;
    // Made for the whole count even when some players exist, because the grade depends on the
    // count and entry i - 1 must belong to player i.
    const std::vector<json> figures = SeedPlayerFigures(count);
    for (int i = 1; i <= count; ++i) {
        // Raising the count from 50 to 100 adds players 51 to 100; the first 50 keep the figures
        // made for a count of 50.
        if (store.FindIdentity("custom", SeedCustomId(i))) continue;
        AccountRow row;
        row.id = newId();
        row.displayName = SeedName(i);
        row.createdMs = Ms(now);
        store.InsertAccount(row);
        store.InsertIdentity("custom", SeedCustomId(i), row.id);
        // The starting balances of any new account, as the seeding command's players get.
        for (const auto& [code, amount] : content.InitialBalances())
            store.SetBalance(row.id, code, amount);
        // SeedFigures writes to the player of its context, so each new account needs its own.
        CloudContext ctx(row.id, now, store, content, random);
        SeedFigures(ctx, figures[i - 1]);
    }
}

void RegisterLeaderboardFunctions(CloudFunctionRegistry& registry) {
    registry.Register("UpdateDistanceLeaderboard", UpdateDistanceLeaderboard);
}

bool SeedLeaderboardPlayers(const BackendServiceSettings& settings, int count, std::string* error,
                            const std::string& pictureHost) {
    BackendService service(settings);
    const std::string seedFunction = "SeedLeaderboardFigures";
    service.Functions().Register(seedFunction, SeedFigures);
    if (!service.Start(error)) return false;
    const std::vector<json> seeded = SeedPlayerFigures(count);
    for (int i = 1; i <= count; ++i) {
        const json& figures = seeded[i - 1];
        // A failed status gives a null json and an unreadable body a discarded one. Neither is an
        // object, so the is_object tests below stop the run; players already written are not
        // undone here.
        auto call = [&](const std::string& op, const std::string& ticket, const json& body) {
            BackendReply r = service.Handle(BackendCall{op, ticket, body.dump()});
            if (r.httpStatus != 200) {
                if (error) *error = op + " failed: " + r.body;
                return json();
            }
            return json::parse(r.body, nullptr, false);
        };
        json login = call("LoginWithCustomId", "",
                          json{{"CustomId", SeedCustomId(i)}, {"CreateAccount", true}});
        if (!login.is_object()) return false;
        const std::string ticket = login.value("SessionTicket", "");
        if (!call("UpdateDisplayName", ticket, json{{"DisplayName", SeedName(i)}}).is_object())
            return false;
        if (!pictureHost.empty() &&
            !call("UpdateAvatarUrl", ticket,
                  json{{"AvatarUrl", pictureHost + PortraitPictures::PathOf(i)}})
                 .is_object())
            return false;
        json run = call("ExecuteCloudFunction", ticket,
                        json{{"FunctionName", seedFunction}, {"FunctionParameter", figures}});
        if (!run.is_object()) return false;
    }
    return true;
}

}  // namespace Services
