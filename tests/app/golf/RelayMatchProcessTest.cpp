// Two golf processes pair for a 1-vs-1 game over the relay that golf-server serves on
// 127.0.0.1, headless, and both stand in the same course with both players; every kind of
// game the home screen offers is played to both results, settled on the server's
// back-end. Bounded: every wait has a time limit and every process started here is ended.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "services/backend/BackendStore.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/FreePort.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"

namespace {

// `until` is --exit-in-course or --play-match, with the frames it may take.
std::vector<std::string> Golf(const std::string& name, int relayPort,
                              const std::string& until = "--exit-in-course",
                              int frames = 3000, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"/usr/bin/env",
            "-u",
            "DISPLAY",
            "-u",
            "WAYLAND_DISPLAY",
            "SDL_AUDIODRIVER=dummy",
            GOLF_APP,
            "--quick-match",
            // Both tap the practice range's card: one map, small enough to load at once.
            "--course",
            "PracticeRange",
            "--relay",
            "127.0.0.1:" + std::to_string(relayPort),
            "--name",
            name,
            "--content",
            SourceContent().string(),
            "--offscreen",
            "--size",
            "270x480",
            "--frames",
            std::to_string(frames),
            until};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// golf-server on free ports, up once it says its relay listens.
struct Server {
    Server(const std::filesystem::path& dir)
        : httpPort(FreePort(SOCK_STREAM)),
          relayPort(FreePort(SOCK_DGRAM)),
          process({GOLF_SERVER_BINARY, "--port", std::to_string(httpPort), "--relay-port",
                   std::to_string(relayPort), "--data", (dir / "backend.sqlite").string(),
                   "--content", (SourceContent() / "backend").string()},
                  dir / "server.log") {}
    bool Ready() {
        const std::string ready = "relay on 127.0.0.1:" + std::to_string(relayPort);
        for (auto until = Clock::now() + std::chrono::seconds(10);
             process.started() && Clock::now() < until &&
             process.Output().find(ready) == std::string::npos;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return process.Output().find(ready) != std::string::npos;
    }
    int httpPort, relayPort;
    Process process;
};

TEST(RelayMatchProcesses, TwoGamesPairOverTheServersRelayIntoOneCourse) {
    const std::filesystem::path dir = MakeTempFolder();
    std::filesystem::create_directories(dir);
    Server server(dir);
    ASSERT_TRUE(server.Ready()) << server.process.Output();
    const int relayPort = server.relayPort;

    Process alice(Golf("Alice", relayPort, "--exit-in-course", 6000), dir / "alice.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Process bob(Golf("Bob", relayPort, "--exit-in-course", 6000), dir / "bob.log");
    // A pairing takes a search pass or two (4 s apart); the computer would stand in
    // after about 24 s, which the check below tells apart. A slow machine may take
    // longer to reach the course.
    const auto until = Clock::now() + std::chrono::seconds(100);
    const int aliceExit = alice.Wait(until), bobExit = bob.Wait(until);
    const std::string a = alice.Output(), b = bob.Output();
    EXPECT_EQ(aliceExit, 0) << a;
    EXPECT_EQ(bobExit, 0) << b;
    // The host picks a map both may enter; both name it.
    const std::string::size_type aPaired = a.find("golf: paired with Bob on ");
    const std::string::size_type bPaired = b.find("golf: paired with Alice on ");
    ASSERT_NE(aPaired, std::string::npos) << a;
    ASSERT_NE(bPaired, std::string::npos) << b;
    auto mapOf = [](const std::string& log, std::string::size_type at) {
        at = log.find(" on ", at) + 4;
        return log.substr(at, log.find(" as ", at) - at);
    };
    const std::string map = mapOf(a, aPaired);
    EXPECT_FALSE(map.empty()) << a;
    EXPECT_EQ(mapOf(b, bPaired), map) << b;
    EXPECT_EQ(a.find("(the computer)"), std::string::npos) << a;
    EXPECT_EQ(b.find("(the computer)"), std::string::npos) << b;
    // One hosts, the other joined.
    const bool aliceHosts = a.find(" as host") != std::string::npos;
    const bool bobHosts = b.find(" as host") != std::string::npos;
    EXPECT_NE(aliceHosts, bobHosts) << a << b;
    const std::string inCourse = "golf: in the course scene " + map + "_00 with 2 participants";
    EXPECT_NE(a.find(inCourse), std::string::npos) << a;
    EXPECT_NE(b.find(inCourse), std::string::npos) << b;
    std::filesystem::remove_all(dir);
}

// The line a game says at its end: both golfers' totals and this player's result.
std::string GameOver(const std::string& output, std::string& result) {
    const std::string mark = "golf: game over:";
    const size_t at = output.find(mark);
    if (at == std::string::npos) return {};
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at + mark.size(), end - at - mark.size());
    const size_t comma = line.rfind(", ");
    result = comma == std::string::npos ? "" : line.substr(comma + 2);
    return line.substr(0, comma);
}

TEST(RelayMatchProcesses, TwoGamesPlayAWholeGameToTheSameResult) {
    const std::filesystem::path dir = MakeTempFolder();
    std::filesystem::create_directories(dir);
    Server server(dir);
    ASSERT_TRUE(server.Ready()) << server.process.Output();
    Process alice(Golf("Alice", server.relayPort, "--play-match", 9000), dir / "alice.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Process bob(Golf("Bob", server.relayPort, "--play-match", 9000), dir / "bob.log");
    // Pairing, four shots with their flights and waits, and the result.
    const auto until = Clock::now() + std::chrono::seconds(120);
    const int aliceExit = alice.Wait(until), bobExit = bob.Wait(until);
    const std::string a = alice.Output(), b = bob.Output();
    ASSERT_EQ(aliceExit, 0) << a;
    ASSERT_EQ(bobExit, 0) << b;
    EXPECT_EQ(a.find("(the computer)"), std::string::npos) << a;
    std::string aliceResult, bobResult;
    const std::string aliceTotals = GameOver(a, aliceResult), bobTotals = GameOver(b, bobResult);
    ASSERT_FALSE(aliceTotals.empty()) << a;
    // Both saw the same distances for the same golfers, and one result from two sides.
    EXPECT_EQ(aliceTotals, bobTotals) << a << b;
    const std::pair<std::string, std::string> results{aliceResult, bobResult};
    EXPECT_TRUE(results == std::make_pair(std::string("win"), std::string("loss")) ||
                results == std::make_pair(std::string("loss"), std::string("win")) ||
                results == std::make_pair(std::string("draw"), std::string("draw")))
        << aliceResult << " / " << bobResult;
    std::filesystem::remove_all(dir);
}

// The coins a game said at its end: before the fee, as shown, as its back-end keeps them.
struct Coins {
    int before = -1, shown = -1, kept = -1;
};
Coins SaidCoins(const std::string& output) {
    Coins c;
    const size_t at = output.find("golf: coins: ");
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at, "golf: coins: before %d, shown %d, kept %d", &c.before,
                    &c.shown, &c.kept);
    return c;
}

// What a game said turn by turn (each shot with its pull, wind and time left, each
// turn's end with the totals and where the ball lay, a turn that ran out of time), so a
// wrong result says why.
std::string Turns(const std::string& who, const std::string& output) {
    std::string out = who + ":\n";
    for (size_t at = 0; (at = output.find("golf: ", at)) != std::string::npos;) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        if (line.starts_with("golf: round ") || line.starts_with("golf: game over") ||
            line.starts_with("golf: paired"))
            out += "  " + line + "\n";
        if (end == std::string::npos) break;
        at = end;
    }
    return out;
}

// Both games saw the same distances for the same golfers, and the host won: its script
// drives as long as stays on the field, the other device's as short: the two results.
void ExpectOneWinner(const std::string& a, const std::string& b, std::string& aliceResult,
                     std::string& bobResult) {
    const std::string aliceTotals = GameOver(a, aliceResult), bobTotals = GameOver(b, bobResult);
    ASSERT_FALSE(aliceTotals.empty()) << a;
    EXPECT_EQ(aliceTotals, bobTotals) << Turns("Alice", a) << Turns("Bob", b);
    const bool aliceHosts = a.find(" as host") != std::string::npos;
    const std::pair<std::string, std::string> hostWins =
        aliceHosts ? std::pair<std::string, std::string>{"win", "loss"}
                   : std::pair<std::string, std::string>{"loss", "win"};
    ASSERT_EQ(std::make_pair(aliceResult, bobResult), hostWins)
        << "Alice " << (aliceHosts ? "hosts" : "joined") << "\n"
        << Turns("Alice", a) << Turns("Bob", b);
}

// Both games sign in to the server's own back-end (not one embedded in each), as two
// accounts of their own, play on a 1-vs-1 map of its table (fee 100, reward 200), and the
// server settles the one result: the winner up by the reward less the fee, the loser down
// by the fee, each game showing what the server keeps.
TEST(RelayMatchProcesses, TwoGamesOnTheServersBackEndSettleOneResultOnIt) {
    const std::filesystem::path dir = MakeTempFolder();
    std::filesystem::create_directories(dir);
    Server server(dir);
    ASSERT_TRUE(server.Ready()) << server.process.Output();
    auto golf = [&](const std::string& name) {
        return Golf(name, server.relayPort, "--play-match", 9000,
                    {"--backend", "127.0.0.1:" + std::to_string(server.httpPort), "--course",
                     "PalmPoint", "--data", (dir / name).string()});
    };
    Process alice(golf("Alice"), dir / "alice.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Process bob(golf("Bob"), dir / "bob.log");
    const auto until = Clock::now() + std::chrono::seconds(120);
    const int aliceExit = alice.Wait(until), bobExit = bob.Wait(until);
    const std::string a = alice.Output(), b = bob.Output();
    ASSERT_EQ(aliceExit, 0) << a;
    ASSERT_EQ(bobExit, 0) << b;
    EXPECT_NE(a.find("golf: paired with Bob on PalmPoint as "), std::string::npos) << a;
    std::string aliceResult, bobResult;
    ExpectOneWinner(a, b, aliceResult, bobResult);
    if (HasFatalFailure()) return;
    for (const auto& [output, result] : {std::pair{a, aliceResult}, std::pair{b, bobResult}}) {
        const Coins c = SaidCoins(output);
        ASSERT_GE(c.before, 100) << output;
        EXPECT_EQ(c.kept, c.before - 100 + (result == "win" ? 200 : 0)) << output;
        EXPECT_EQ(c.shown, c.kept) << output;
    }
    // Each data folder keeps its own device, so a second start is the same account.
    EXPECT_NE(Read(dir / "Alice" / "DeviceId.txt"), Read(dir / "Bob" / "DeviceId.txt"));
    std::filesystem::remove_all(dir);
}

// Two friends the server already knows before their games start, rated 1000 (enough for
// every map up to RoyalCreek and for "All In"), each with coins of its own; each game
// signs in as the device id its data folder keeps.
struct SeededPlayer {
    const char* name;
    const char* id;
    const char* deviceId;
    int coins;
};
constexpr SeededPlayer kAlice{"Alice", "A11CE00000000001", "a11ce000000000000000000000000001",
                              3000};
constexpr SeededPlayer kBob{"Bob", "B0B0000000000002", "b0b00000000000000000000000000002", 2000};

void SeedFriends(const std::filesystem::path& dir) {
    Services::BackendStore store;
    std::string error;
    ASSERT_TRUE(store.Open((dir / "backend.sqlite").string(), &error)) << error;
    store.Begin();
    for (const SeededPlayer& p : {kAlice, kBob}) {
        Services::AccountRow row;
        row.id = p.id;
        row.displayName = p.name;
        store.InsertAccount(row);
        store.InsertIdentity("device", p.deviceId, p.id);
        store.SetBalance(p.id, "GC", p.coins);
        store.SetStatistic(p.id, "grade", 1000);
        store.SetData(p.id, false, "Score", "1000", Services::DataPermission::Public, 0);
        std::filesystem::create_directories(dir / p.name);
        std::ofstream(dir / p.name / "DeviceId.txt") << p.deviceId;
    }
    store.InsertFriend(kAlice.id, kBob.id, false);
    store.InsertFriend(kBob.id, kAlice.id, false);
    ASSERT_TRUE(store.Commit());
}

// The server's own map table: fee and reward by map name.
std::map<std::string, std::pair<int, int>> ServerMapTable() {
    std::ifstream in(SourceContent() / "backend" / "titledata.json");
    const nlohmann::json title = nlohmann::json::parse(in);
    std::map<std::string, std::pair<int, int>> out;
    for (const auto& row : title.at("MatchMapTable"))
        out[row.at("name").get<std::string>()] = {row.value("fee", 0), row.value("reward", 0)};
    return out;
}

// One kind of 1-vs-1 start from the home screen: what each game is told, and who starts
// first (the invited friend sits on its home screen before the invitation comes).
struct GameKind {
    const char* name;
    std::vector<std::string> alice, bob;
    // The chosen map, or empty when the host picks one both may enter.
    std::string map;
    bool allIn = false;
    bool bobFirst = false;
};

void PrintTo(const GameKind& kind, std::ostream* os) {
    *os << kind.name;
}

class RelayMatchKinds : public testing::TestWithParam<GameKind> {};

std::string MapOf(const std::string& log, const std::string& paired) {
    const size_t at = log.find(paired);
    if (at == std::string::npos) return {};
    const size_t from = at + paired.size();
    return log.substr(from, log.find(" as ", from) - from);
}

// Both games sign in to the seeded server, start the kind from their menus, play it out,
// and agree on the course, the distances and who won; the server settled that result:
// a map's fee and reward from its table, or for "All In" the smaller balance as both
// stakes and twice it to the winner; each game shows what the server keeps.
TEST_P(RelayMatchKinds, TwoGamesPlayTheKindToOneResultSettledOnTheServer) {
    const GameKind& kind = GetParam();
    const std::filesystem::path dir = MakeTempFolder();
    std::filesystem::create_directories(dir);
    SeedFriends(dir);
    if (HasFatalFailure()) return;
    Server server(dir);
    ASSERT_TRUE(server.Ready()) << server.process.Output();
    auto golf = [&](const SeededPlayer& p, const std::vector<std::string>& start) {
        std::vector<std::string> args{"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                      "SDL_AUDIODRIVER=dummy", GOLF_APP};
        args.insert(args.end(), start.begin(), start.end());
        for (const std::string& a : std::vector<std::string>{"--relay", "127.0.0.1:" + std::to_string(server.relayPort), "--backend",
              "127.0.0.1:" + std::to_string(server.httpPort), "--name", std::string(p.name),
              "--data", (dir / p.name).string(), "--content", SourceContent().string(),
              "--offscreen", "--size", "270x480", "--frames", "12000", "--play-match"})
            args.push_back(a);
        return args;
    };
    std::optional<Process> alice, bob;
    if (kind.bobFirst) bob.emplace(golf(kBob, kind.bob), dir / "bob.log");
    alice.emplace(golf(kAlice, kind.alice), dir / "alice.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!bob) bob.emplace(golf(kBob, kind.bob), dir / "bob.log");
    // The search or the invitation (the friend looks every 10 s), the course, four shots.
    const auto until = Clock::now() + std::chrono::seconds(150);
    const int aliceExit = alice->Wait(until), bobExit = bob->Wait(until);
    const std::string a = alice->Output(), b = bob->Output();
    ASSERT_EQ(aliceExit, 0) << a;
    ASSERT_EQ(bobExit, 0) << b;
    const std::string map = MapOf(a, "golf: paired with Bob on ");
    ASSERT_FALSE(map.empty()) << a;
    EXPECT_EQ(MapOf(b, "golf: paired with Alice on "), map) << b;
    if (!kind.map.empty()) {
        EXPECT_EQ(map, kind.map);
    }
    EXPECT_EQ(a.find("(the computer)"), std::string::npos) << a;
    EXPECT_EQ(b.find("(the computer)"), std::string::npos) << b;
    std::string aliceResult, bobResult;
    ExpectOneWinner(a, b, aliceResult, bobResult);
    if (HasFatalFailure()) return;
    const Coins ac = SaidCoins(a), bc = SaidCoins(b);
    ASSERT_GT(ac.before, 0) << a;
    ASSERT_GT(bc.before, 0) << b;
    const auto table = ServerMapTable();
    const auto row = table.find(map);
    for (const auto& [c, result, output] :
         {std::tuple{ac, aliceResult, a}, std::tuple{bc, bobResult, b}}) {
        int fee = 0, reward = 0;
        if (kind.allIn) {
            fee = std::min(ac.before, bc.before);
            reward = 2 * fee;
        } else if (row != table.end()) {
            std::tie(fee, reward) = row->second;
        }
        EXPECT_EQ(c.kept, c.before - fee + (result == "win" ? reward : 0)) << map << "\n"
                                                                           << output;
        EXPECT_EQ(c.shown, c.kept) << output;
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    HomeScreen, RelayMatchKinds,
    testing::Values(
        GameKind{"QuickMatch", {"--quick-match"}, {"--quick-match"}},
        GameKind{"ChosenMap",
                 {"--quick-match", "--course", "Discovery"},
                 {"--quick-match", "--course", "Discovery"},
                 "Discovery"},
        GameKind{"WaterMap",
                 {"--quick-match", "--course", "MiddleWater"},
                 {"--quick-match", "--course", "MiddleWater"},
                 "MiddleWater"},
        GameKind{"AllIn",
                 {"--quick-match", "--course", "All In"},
                 {"--quick-match", "--course", "All In"},
                 "",
                 true},
        GameKind{"FriendMatch", {"--invite-friend", "Bob"}, {"--accept-friend-match"}, "", false,
                 true}),
    [](const testing::TestParamInfo<GameKind>& info) { return std::string(info.param.name); });

}  // namespace
