// A whole 1-vs-1 game between two Worlds with real accounts on one back-end, paired
// through the in-process relay on the virtual clock: what the server keeps afterwards.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/core/ContentRoot.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/TurnInfo.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/AccountSetup.h"
#include "game/scenes/CourseScene.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIRewardScreen.h"
#include "services/backend/BackendService.h"
#include "tests/common/InstantPairing.h"
#include "tests/common/MemoryBackend.h"
#include "tests/common/SourceTree.h"
#include "tests/common/VirtualRelay.h"

using namespace Vantor;
using Engine::World;

namespace {

// A 1-vs-1 map of the server's table: fee 100, reward 200.
constexpr const char* kMap = "PalmPoint";
constexpr const char* kScene = "Match";

// The constructor returns early when the account or the course cannot be loaded. `net` then stays
// null and `error` holds the reason, so a test has to check both `account` and `net` before it
// uses the player.
struct AccountPlayer {
    AccountPlayer(const std::string& name, uint32_t seed,
                  const std::shared_ptr<Services::BackendService>& service,
                  const std::shared_ptr<Services::LocalRelay>& relay)
        : world(World::Options{.name = name, .seed = seed}) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        ContentRoot::Set(world, SourceContent());
        // The device id comes from the name, "alice-device" and "bob-device", so the one shared
        // service keeps two separate accounts.
        account = AccountSetup::Start(world, service, name + "-device", error);
        if (!account) return;
        World::Scope s(world);
        CourseScene::Options options;
        options.scene = kScene;
        options.map = kMap;
        options.course = CourseScene::LoadCourse(SourceContent(), kMap, error);
        if (!options.course) return;
        // The callback holds its own copy of the shared pointer, so the relay lives at least as
        // long as something can still ask for a link.
        options.relay = [relay] { return relay->CreateLink(); };
        net = CourseScene::Prepare(world, options).net;
        InstantPairing::Install(world, kMap, kScene);
        // Taken before any match is searched, so the fee, the reward and the rating change can be
        // checked as differences from the start.
        coinsBefore = PlayerData::Instance()->Coin;
        ratingBefore = PlayerData::Instance()->playerInfoData.score;
    }
    GameManager* Manager() { return world.FindObjectOfType<GameManager>(true); }
    EGameState State() {
        // None stands for "no game yet", which lets a waiting condition poll the state from the
        // first step on.
        GameManager* gm = Manager();
        return gm ? gm->GameState() : EGameState::None;
    }
    // This device's scripted player: a straight drive on each of its turns.
    void Play() {
        World::Scope s(world);
        GameManager* gm = Manager();
        Golfer* g = gm ? gm->CurrentGolfer() : nullptr;
        // This runs on every step, so most calls end here. A shot needs a golfer this device has
        // authority over, a ball, the Ready state and a round not yet shot in. `shotRound` starts
        // at -1, so round 0 passes.
        if (!g || !g->hasAuthority() || !g->Ball || gm->GameState() != EGameState::Ready ||
            shotRound == gm->RoundCount())
            return;
        // Noted before the shot starts: if the state is still Ready on the next step, the same
        // round must not be shot twice.
        shotRound = gm->RoundCount();
        // Straight down the tee's line at the drive's share of the driver's reach.
        g->Ball->scriptedShot = g->Ball->ComputeShot(gm->WindVector(), {0, 0, drive}, 0);
        g->StartShooting();
    }
    UI::UIRewardScreen* Reward() {
        World::Scope s(world);
        return InterfaceManager::Instance()->GetUIComponent<UI::UIRewardScreen>("reward");
    }
    // Reads this device's own copy of the golfer. The ids mean the same golfer on both devices, so
    // two players' totals for one id can be compared.
    int Total(int golfer) {
        World::Scope s(world);
        return Manager()->GetGolferByID(golfer)->TurnInfo().TotalDistance();
    }

    World world;
    std::unique_ptr<BackendConnection> account;  // goes before the World
    std::string error;
    NetworkManager* net = nullptr;
    int coinsBefore = 0, ratingBefore = 0;
    int shotRound = -1;
    // Read afresh at each shot, so a test may still change it after pairing and before the first
    // drive.
    float drive = 0.7f;
};

// Member order matters here: the base brings the relay, and `service` stands before the players
// because their constructors take both.
struct RelayAccountGame : ::testing::Test, VirtualRelay {
    std::shared_ptr<Services::BackendService> service = StartedMemoryBackend();
    AccountPlayer a{"alice", 11, service, relay};
    AccountPlayer b{"bob", 99, service, relay};

    // Both scripts act before either world moves, so the two devices decide on the same instant.
    // The shared clock moves last, by the one fixed step both worlds use.
    void Step() override {
        a.Play();
        b.Play();
        a.world.Step(a.world.time.fixedDeltaTime);
        b.world.Step(b.world.time.fixedDeltaTime);
        now += a.world.time.fixedDeltaTime;
    }
    // What the server holds for a device's account, read through its own client.
    std::map<std::string, int> ServerFigures(AccountPlayer& p) {
        std::map<std::string, int> out;
        int answers = 0;
        // The answers come through callbacks while the game is stepped, so nothing is in `out` yet
        // when this call returns. A failed request reports its error and is not counted, which
        // makes the wait below fail too.
        p.account->client->GetPlayerStatistics(
            {"grade", "win", "lose"},
            [&](const std::vector<Services::StatisticValue>& v) {
                for (const auto& s : v) out[s.statisticName] = s.value;
                ++answers;
            },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        p.account->client->GetUserVirtualCurrency(
            [&](const std::map<std::string, int>& v) {
                // `at` throws when the currency is absent, so a missing balance cannot pass as
                // zero coins.
                out["coin"] = v.at("GC");
                ++answers;
            },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        EXPECT_TRUE(StepUntil([&] { return answers == 2; }, 5));
        return out;
    }
};

TEST_F(RelayAccountGame, TheServerKeepsOneWinnerAndTheirCoinsAndRatings) {
    ASSERT_TRUE(a.account && a.net) << a.error;
    ASSERT_TRUE(b.account && b.net) << b.error;
    // The searches begin half a second apart. Which device ends up as host is read from the
    // network state further down, not assumed from this order.
    for (AccountPlayer* p : {&a, &b}) {
        World::Scope s(p->world);
        p->net->StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
        StepFor(0.5);
    }
    ASSERT_TRUE(StepUntil([&] {
        return a.net->IsCourseActive() && b.net->IsCourseActive() &&
               a.net->ConnectPlayerCount() == 2 && b.net->ConnectPlayerCount() == 2;
    }, 20));
    // The roles are references to the same two players. Checking that the client is no server also
    // rules out that each device hosts a game of its own.
    AccountPlayer& host = a.net->IsServer() ? a : b;
    AccountPlayer& client = &host == &a ? b : a;
    ASSERT_FALSE(client.net->IsServer());
    EXPECT_EQ(host.net->MatchMapName(), kMap);
    // Equal drives could end level, and everything after the game needs one winner. The winner is
    // still taken from the totals, not from this setting.
    host.drive = 0.8f;  // the host drives a little longer
    ASSERT_TRUE(StepUntil(
        [&] { return host.State() == EGameState::End && client.State() == EGameState::End; },
        300));
    // Both replies are in and shown.
    ASSERT_TRUE(StepUntil(
        [&] { return host.Reward()->screenUpdates > 0 && client.Reward()->screenUpdates > 0; },
        30));
    // Both devices must hold the same totals for both golfers before the host's copy may decide
    // who won.
    for (int golfer = 0; golfer < 2; ++golfer)
        EXPECT_EQ(host.Total(golfer), client.Total(golfer)) << "golfer " << golfer;
    {
        World::Scope s(host.world);
        EXPECT_FALSE(host.Manager()->IsDropGame);
        // A round is one shot, so four rounds are two shots for each golfer.
        EXPECT_EQ(host.Manager()->RoundCount(), 4);
    }
    ASSERT_NE(host.Total(0), host.Total(1));
    // Golfer 0 belongs to the host and golfer 1 to the client; the longer total wins.
    AccountPlayer& winner = host.Total(0) > host.Total(1) ? host : client;
    AccountPlayer& loser = &winner == &host ? client : host;
    EXPECT_TRUE(winner.Reward()->myWin);
    EXPECT_FALSE(loser.Reward()->myWin);

    const auto won = ServerFigures(winner), lost = ServerFigures(loser);
    EXPECT_EQ(won.at("win"), 1);
    EXPECT_EQ(won.at("lose"), 0);
    EXPECT_EQ(lost.at("win"), 0);
    EXPECT_EQ(lost.at("lose"), 1);
    // Both paid the fee; the winner got the reward.
    EXPECT_EQ(won.at("coin"), winner.coinsBefore - 100 + 200);
    // With 1000 coins each at the start, the winner would end on 1100 and the loser on 900.
    EXPECT_EQ(lost.at("coin"), loser.coinsBefore - 100);
    EXPECT_GT(won.at("grade"), winner.ratingBefore);
    // A win has to raise the rating, while a loss may leave it where it was, so only a rise is
    // ruled out.
    EXPECT_LE(lost.at("grade"), loser.ratingBefore);
    // Each device shows what its server keeps.
    for (AccountPlayer* p : {&winner, &loser}) {
        // `PlayerData::Instance()` answers for the world in scope; without this the same
        // expression could not reach each device's own data in turn.
        World::Scope s(p->world);
        const auto& figures = p == &winner ? won : lost;
        EXPECT_EQ(PlayerData::Instance()->Coin, figures.at("coin"));
        EXPECT_EQ(PlayerData::Instance()->playerInfoData.score, figures.at("grade"));
        EXPECT_EQ(p->Reward()->myScore, figures.at("grade"));
    }
}

}  // namespace
