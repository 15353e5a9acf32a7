#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/ui/Image.h"
#include "game/core/AIGolfer.h"
#include "game/net/AIPlayer.h"
#include "tests/common/MatchFixture.h"

using namespace MatchFixture;

namespace {

// What a device shows at a turn change.
struct TurnView {
    int golfer;
    float timer;
    Vector3 wind;
    bool operator==(const TurnView&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TurnView& v) {
    return o << "{golfer " << v.golfer << ", timer " << v.timer << ", wind " << v.wind.x << ","
             << v.wind.y << "," << v.wind.z << "}";
}

// The two devices of a 1-vs-1 game, each noting what it shows at every turn.
struct TwoDevices : ::testing::Test, DevicePair {
    std::vector<TurnView> hostTurns, clientTurns;
    // The host steps once every this many steps, the client once every clientStride:
    // a device under load.
    int hostStride = 1, clientStride = 1;
    int steps = 0;

    void SetUp() override { ASSERT_TRUE(Join()); }

    // Steps both devices, recording each device's view when its turn changes.
    void Step() override {
        if (steps % hostStride == 0) host.Step();
        if (steps % clientStride == 0) client.Step();
        ++steps;
        Observe(host, hostTurns);
        Observe(client, clientTurns);
    }
    // A turn's view is taken when the device first allows its shot.
    static void Observe(Device& d, std::vector<TurnView>& turns) {
        GameManager* gm = d.Manager();
        if (!gm || !gm->CurrentGolfer() || gm->GameState() != EGameState::Ready) return;
        if (turns.size() != static_cast<size_t>(gm->RoundCount())) return;
        turns.push_back({gm->CurrentGolfer()->ID(), gm->Timer(), gm->WindVector()});
    }
    bool BothReady() {
        return StepUntil([&] {
            return host.State() == EGameState::Ready && client.State() == EGameState::Ready;
        });
    }
    Device& Shooter() {
        World::Scope s(host.world);
        return host.Manager()->IsMyTurn() ? host : client;
    }
    // The current golfer's device shoots; the host's copy of the ball stops.
    void PlayShot(float restZ, EFieldType field) {
        ASSERT_TRUE(BothReady());
        Device& shooter = Shooter();
        ASSERT_TRUE(Shoot(shooter, MatchFixture::Record(60.f)));
        ASSERT_TRUE(StepUntil([&] {
            return host.State() == EGameState::Shooting && client.State() == EGameState::Shooting;
        }));
        World::Scope s(host.world);
        int round = host.Manager()->RoundCount();
        host.Manager()->CurrentBall()->DoStop({0, 0, restZ}, field);
        ASSERT_TRUE(StepUntil([&] { return client.Manager()->RoundCount() == round + 1; }));
    }
};

TEST_F(TwoDevices, BothDevicesAgreeOnTurnsTimerAndWind) {
    ASSERT_TRUE(BothReady());
    for (Device* d : {&host, &client}) {
        // The game start paid the entry fee and put the connection in play.
        EXPECT_TRUE(d->Account().Called("OnPayToEntryFee  Palm Point -"));
        EXPECT_EQ(d->net->NetworkState(), ENetworkState::PlayGame);
    }
    for (int shot = 0; shot < 4; ++shot) {
        SCOPED_TRACE(shot);
        PlayShot(100.f + 50 * shot, EFieldType::Fairway);
    }
    ASSERT_TRUE(StepUntil(
        [&] { return host.State() == EGameState::End && client.State() == EGameState::End; }));
    ASSERT_EQ(hostTurns.size(), 4u);
    EXPECT_EQ(hostTurns, clientTurns);
    // Golfer 1 opens after the start-up message, then they alternate.
    std::vector<int> order;
    for (const auto& t : hostTurns) order.push_back(t.golfer);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 1, 0}));
    for (const auto& t : hostTurns) EXPECT_EQ(t.timer, kTurnTime);

    // Both devices scored the same shots for the same golfers.
    for (int id = 0; id < 2; ++id) {
        World::Scope hs(host.world);
        Golfer* h = host.Manager()->GetGolferByID(id);
        Golfer* c = client.Manager()->GetGolferByID(id);
        ASSERT_TRUE(h && c);
        EXPECT_EQ(h->ID(), c->ID());
        EXPECT_EQ(h->TurnInfo().IsFields, c->TurnInfo().IsFields);
        EXPECT_EQ(h->TurnInfo().TotalDistance(), c->TurnInfo().TotalDistance());
    }
}

// The client's clock runs ahead of the host's around every turn change, and
// each golfer shoots the moment its own device opens the turn: the host
// accepts every shot and both devices finish the same game without a drop.
TEST_F(TwoDevices, AHostSlowerThanTheClientStillOpensEveryTurnFirst) {
    ASSERT_TRUE(BothReady());
    hostStride = 3;
    for (int shot = 0; shot < 4; ++shot) {
        SCOPED_TRACE(shot);
        Device& shooter = shot % 2 == 0 ? client : host;  // the client's golfer opens
        ASSERT_TRUE(StepUntil([&] { return shooter.State() == EGameState::Ready; }));
        ASSERT_TRUE(Shoot(shooter, MatchFixture::Record(60.f)));
        // The host flies this shot, not the ball of the turn it has yet to close.
        bool flies = StepUntil(
            [&] {
                World::Scope s(host.world);
                return host.State() == EGameState::Shooting &&
                       host.Manager()->CurrentGolfer()->ID() == (shot % 2 == 0 ? 1 : 0);
            },
            300);
        ASSERT_FALSE(host.world.log.Contains("refused"));
        ASSERT_TRUE(flies);
        World::Scope s(host.world);
        int round = host.Manager()->RoundCount();
        host.Manager()->CurrentBall()->DoStop({0, 0, 100.f + 20 * shot}, EFieldType::Fairway);
        ASSERT_TRUE(StepUntil([&] { return client.Manager()->RoundCount() == round + 1; }));
    }
    ASSERT_TRUE(StepUntil(
        [&] { return host.State() == EGameState::End && client.State() == EGameState::End; }));
    ASSERT_EQ(hostTurns.size(), 4u);
    EXPECT_EQ(hostTurns, clientTurns);
    for (Device* d : {&host, &client}) {
        World::Scope s(d->world);
        EXPECT_FALSE(d->Manager()->IsDropGame);
        for (int id = 0; id < 2; ++id)
            EXPECT_EQ(d->Manager()->GetGolferByID(id)->TurnInfo().IsFields.size(), 2u);
    }
}

// The client's clock runs behind the host's: the host opens its golfer's turn, drives
// and measures the ball while the client still waits out the last turn's end. The
// client follows the host into that turn, so each drive counts for its own golfer on
// both devices and the game ends the same on both.
TEST_F(TwoDevices, AClientSlowerThanTheHostCountsEachDriveForItsOwnGolfer) {
    ASSERT_TRUE(BothReady());
    clientStride = 3;
    for (int shot = 0; shot < 4; ++shot) {
        SCOPED_TRACE(shot);
        const int golfer = shot % 2 == 0 ? 1 : 0;  // the client's golfer opens
        Device& shooter = golfer == 1 ? client : host;
        ASSERT_TRUE(StepUntil([&] {
            World::Scope s(shooter.world);
            return shooter.State() == EGameState::Ready &&
                   shooter.Manager()->CurrentGolfer()->ID() == golfer;
        }));
        ASSERT_TRUE(Shoot(shooter, MatchFixture::Record(60.f)));
        ASSERT_TRUE(StepUntil([&] {
            World::Scope s(host.world);
            return host.State() == EGameState::Shooting &&
                   host.Manager()->CurrentGolfer()->ID() == golfer;
        }));
        World::Scope s(host.world);
        const int round = host.Manager()->RoundCount();
        host.Manager()->CurrentBall()->DoStop({0, 0, 100.f + 20 * shot}, EFieldType::Fairway);
        ASSERT_TRUE(StepUntil([&] { return host.Manager()->RoundCount() == round + 1; }));
    }
    ASSERT_TRUE(StepUntil(
        [&] { return host.State() == EGameState::End && client.State() == EGameState::End; }));
    for (int id = 0; id < 2; ++id) {
        SCOPED_TRACE(id);
        World::Scope s(host.world);
        const ::TurnInfo& h = host.Manager()->GetGolferByID(id)->TurnInfo();
        const ::TurnInfo& c = client.Manager()->GetGolferByID(id)->TurnInfo();
        EXPECT_EQ(h.IsFields.size(), 2u);
        EXPECT_EQ(c.IsFields.size(), 2u);
        EXPECT_EQ(h.TotalDistance(), c.TotalDistance());
    }
    for (Device* d : {&host, &client}) {
        World::Scope s(d->world);
        EXPECT_FALSE(d->Manager()->IsDropGame);
    }
}

TEST_F(TwoDevices, ShotRecordFliesTheOtherDevicesCopy) {
    ASSERT_TRUE(BothReady());
    Device& shooter = Shooter();
    Device& other = &shooter == &host ? client : host;
    ShootingInfoSnapshot record = MatchFixture::Record(61.5f, true);
    ASSERT_TRUE(Shoot(shooter, record));
    ASSERT_TRUE(StepUntil([&] { return other.State() == EGameState::Shooting; }));
    World::Scope s(other.world);
    GolfBall* copy = other.Manager()->CurrentBall();
    ASSERT_TRUE(copy->LastShot().has_value());
    EXPECT_EQ(*copy->LastShot(), record);
    // SetShooting ran once for the shooter on each device.
    Step();
    EXPECT_EQ(other.Manager()->CurrentGolfer()->setShootingCount, 1);
    EXPECT_EQ(shooter.Manager()->CurrentGolfer()->setShootingCount, 1);
}

TEST_F(TwoDevices, HostRefusesAShotFromTheGolferNotOnTurn) {
    ASSERT_TRUE(BothReady());
    {
        World::Scope s(host.world);
        ASSERT_TRUE(host.Manager()->IsMyTurn() == false);  // golfer 1, the client's, opens
    }
    PlayShot(120.f, EFieldType::Rough);  // the client's shot
    ASSERT_TRUE(BothReady());            // now the host's golfer is on turn
    {
        World::Scope s(client.world);
        client.OwnGolfer()->CmdDoShootingBall(MatchFixture::Record(70.f));
    }
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(host.world.log.Contains("CmdDoShootingBall refused"));
    EXPECT_EQ(host.State(), EGameState::Ready);
    World::Scope s(host.world);
    EXPECT_FALSE(host.Manager()->CurrentBall()->LastShot().has_value());
}

TEST_F(TwoDevices, HostRefusesASecondShotOfTheSameTurn) {
    ASSERT_TRUE(BothReady());
    ASSERT_TRUE(Shoot(client, MatchFixture::Record(60.f)));
    ASSERT_TRUE(StepUntil([&] { return host.State() == EGameState::Shooting; }));
    {
        World::Scope s(client.world);
        client.OwnGolfer()->CmdDoShootingBall(MatchFixture::Record(90.f));
    }
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(host.world.log.Contains("CmdDoShootingBall refused"));
    World::Scope s(host.world);
    EXPECT_EQ(host.Manager()->CurrentBall()->LastShot()->velocityZ, 60.f);
}

// The resync chain has no trigger in the game; here the test pulls it.
TEST_F(TwoDevices, ResyncSnapshotIsAppliedOnlyWhenAskedFor) {
    ASSERT_TRUE(BothReady());
    Golfer* copy = nullptr;
    {
        World::Scope s(client.world);
        copy = client.Manager()->GetGolferByID(0);  // the host's golfer as the client sees it
        ASSERT_FALSE(copy->hasAuthority());
        copy->SetSyncBall();
    }
    for (int i = 0; i < 20; ++i) Step();  // the flag is set 0.25 s later
    auto applied = [&] {
        const auto& calls = client.Account().calls;
        return std::count(calls.begin(), calls.end(), "UpdatePlayerState PlayGame");
    };
    // Entering the course published it once already.
    const auto before = applied();
    for (int round = 0; round < 2; ++round) {
        {
            World::Scope s(host.world);
            host.OwnGolfer()->UpdateSyncData();
        }
        ASSERT_TRUE(StepUntil([&] { return copy->OtherGameState() == EGameState::Ready; }));
        for (int i = 0; i < 5; ++i) Step();
        EXPECT_EQ(applied() - before, 1) << "snapshot " << round;  // the second one is only read
    }
    World::Scope s(client.world);
    EXPECT_EQ(client.State(), EGameState::Ready);
    EXPECT_EQ(client.Manager()->RoundCount(), 0);
}

TEST_F(TwoDevices, ClientTimesOutAboutOneSecondAfterTheHostAndNeverShowsBelowZero) {
    ASSERT_TRUE(BothReady());
    int hostTimesUp = -1, clientTimesUp = -1;
    float clientMin = 100.f;
    for (int step = 0; step < 1200 && clientTimesUp < 0; ++step) {
        Step();
        {
            World::Scope s(client.world);
            // The gauge fills as the turn runs out: what is left of the turn.
            UI::GameHUD* hud = client.HUD();
            int slot = hud->drawIndex;
            clientMin = std::min(clientMin, 1.f - hud->profileList[slot].timerImage->fillAmount());
        }
        if (hostTimesUp < 0 && host.State() != EGameState::Ready) hostTimesUp = step;
        if (clientTimesUp < 0 && client.State() != EGameState::Ready) clientTimesUp = step;
        if (hostTimesUp >= 0 && clientTimesUp < 0) {
            World::Scope s(client.world);
            // What the host sent is held at 0 at most one step below it.
            EXPECT_GE(client.Manager()->Timer(), -1.f);
        }
    }
    ASSERT_GE(hostTimesUp, 0);
    ASSERT_GE(clientTimesUp, 0);
    EXPECT_NEAR(clientTimesUp - hostTimesUp, 50, 3);
    EXPECT_GE(clientMin, 0.f);
    // Each device asked for the opponent's presence and counted a missed shot.
    EXPECT_TRUE(host.Account().calls.size() > 0);
    World::Scope s(host.world);
    EXPECT_EQ(host.Manager()->RoundCount(), 1);
    EXPECT_EQ(client.Manager()->RoundCount(), 1);
}

TEST_F(TwoDevices, TimeOutWithTheOpponentGoneIsADropWin) {
    host.Account().presence = "Quit";
    ASSERT_TRUE(BothReady());
    ASSERT_TRUE(StepUntil([&] { return host.State() == EGameState::End; }, 2000));
    World::Scope s(host.world);
    EXPECT_TRUE(host.Manager()->IsDropGame);
    EXPECT_TRUE(host.Manager()->IsDropWin);
    EXPECT_EQ(host.Manager()->RoundCount(), 0);  // no 0-yard shot was counted
}

TEST_F(TwoDevices, TheComputerTakesOverTheGoneClientAndTheHostsGameFinishes) {
    PlayShot(180.f, EFieldType::Fairway);  // the client's first shot counts on
    ASSERT_TRUE(BothReady());
    int clientTotal = 0;
    {
        World::Scope s(host.world);
        clientTotal = host.Manager()->GetGolferByID(1)->TurnInfo().TotalDistance();
        ASSERT_GT(clientTotal, 0);
    }
    {
        World::Scope s(client.world);
        client.net->StopClient();
    }
    // The host's own turn: the computer takes the gone player's golfer, shots and place.
    ASSERT_TRUE(StepUntil([&] { return host.net->GameType() == EGameType::AIPlay; }, 200));
    World::Scope s(host.world);
    GameManager* gm = host.Manager();
    EXPECT_TRUE(host.world.log.Contains("Switch AI"));
    EXPECT_FALSE(host.net->isDisconnectPlayer);
    auto* ai = dynamic_cast<AIPlayer*>(host.net->GetOtherPlayer());
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->ID(), 1);
    EXPECT_EQ(host.net->ConnectPlayerCount(), 2);
    Golfer* computer = gm->GetGolferByID(1);
    ASSERT_NE(dynamic_cast<AIGolfer*>(computer), nullptr);
    EXPECT_EQ(computer->TurnInfo().TotalDistance(), clientTotal);
    EXPECT_EQ(gm->RoundCount(), 1);
    // The host shoots, then the computer plays its turns to the end.
    for (int shot = 1; shot < 4; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(StepUntil([&] { return host.State() == EGameState::Ready; }, 2000));
        if (gm->IsMyTurn()) {
            ASSERT_TRUE(Shoot(host, MatchFixture::Record(60.f)));
        }
        ASSERT_TRUE(StepUntil([&] { return host.State() == EGameState::Shooting; }, 3000));
        const int round = gm->RoundCount();
        gm->CurrentBall()->DoStop({0, 0, 100.f + 10 * shot}, EFieldType::Fairway);
        ASSERT_TRUE(StepUntil([&] { return gm->RoundCount() == round + 1; }, 600));
    }
    ASSERT_TRUE(StepUntil([&] { return host.State() == EGameState::End; }, 600));
    EXPECT_FALSE(gm->IsDropGame);
    EXPECT_TRUE(host.Account().Called("GetReward - " + std::string(kMap) + " -"));
}

TEST_F(TwoDevices, ALostConnectionReportedWithoutAStateIsTakenAsPlay) {
    ASSERT_TRUE(BothReady());
    {
        World::Scope s(host.world);
        host.net->networkState = ENetworkState::None;
    }
    {
        World::Scope s(client.world);
        client.net->StopClient();
    }
    ASSERT_TRUE(StepUntil([&] { return host.net->GameType() == EGameType::AIPlay; }, 200));
    EXPECT_EQ(host.net->NetworkState(), ENetworkState::PlayGame);
    EXPECT_EQ(host.net->ConnectPlayerCount(), 2);
}

TEST_F(TwoDevices, AClientWhoseHostIsGoneWinsByDrop) {
    ASSERT_TRUE(BothReady());
    {
        World::Scope s(host.world);
        host.net->StopHost();
    }
    ASSERT_TRUE(StepUntil([&] { return client.State() == EGameState::End; }, 200));
    World::Scope s(client.world);
    EXPECT_TRUE(client.Manager()->IsDropWin);
    EXPECT_TRUE(client.world.log.Contains("DisconnectAndSwitchAIPlayer"));
    EXPECT_TRUE(client.Account().Called("GetReward win " + std::string(kMap) + " -"));
    // It goes on as a host of its own, so leaving later needs nobody.
    EXPECT_TRUE(client.net->isHost());
    EXPECT_EQ(client.net->GameType(), EGameType::Multiplay);
}

TEST_F(TwoDevices, RematchStartsANewGameOnBothDevices) {
    {
        World::Scope s(host.world);
        ASSERT_TRUE(BothReady());
        RunningMode()->maxTurnCount = 2;
    }
    {
        World::Scope s(client.world);
        RunningMode()->maxTurnCount = 2;
    }
    PlayShot(100.f, EFieldType::Fairway);
    PlayShot(150.f, EFieldType::Fairway);
    ASSERT_TRUE(StepUntil(
        [&] { return host.State() == EGameState::End && client.State() == EGameState::End; }));
    for (Device* d : {&host, &client}) {
        World::Scope s(d->world);
        d->net->GetOwnerPlayer()->CmdSetRematchReady();
    }
    hostTurns.clear();
    clientTurns.clear();
    ASSERT_TRUE(BothReady());
    World::Scope s(host.world);
    EXPECT_EQ(host.Manager()->RoundCount(), 0);
    EXPECT_EQ(client.Manager()->RoundCount(), 0);
    EXPECT_EQ(host.Manager()->CurrentGolfer()->ID(), 1);
    EXPECT_EQ(client.Manager()->CurrentGolfer()->ID(), 1);
    for (Device* d : {&host, &client})
        for (const auto& g : d->Manager()->GolferList())
            EXPECT_TRUE(g->TurnInfo().IsFields.empty());
    EXPECT_TRUE(client.Account().Called("UpdatePlayerState PlayGame"));
}

}  // namespace

namespace {

// The client's copy of the ball stops and the client asks for the host's presence.
struct PresenceCase {
    const char* name;
    std::optional<std::string> presence;  // none: no account on the client at all
    bool dropped;
    bool turnEndedHere;
};

class ClientBallStop : public TwoDevices, public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(ClientBallStop, FollowsTheHostsPresenceAndNeverGuessesOne) {
    const PresenceCase& c = GetParam();
    if (c.presence)
        client.Account().presence = c.presence;
    else
        MatchAccount::Install(client.world, nullptr);  // back to the World's default
    ASSERT_TRUE(BothReady());
    ASSERT_TRUE(Shoot(Shooter(), MatchFixture::Record(60.f)));
    ASSERT_TRUE(StepUntil([&] {
        return host.State() == EGameState::Shooting && client.State() == EGameState::Shooting;
    }));
    World::Scope s(client.world);
    GameManager* gm = client.Manager();
    const int round = gm->RoundCount();
    gm->CurrentBall()->DoStop({0, 0, 100.f}, EFieldType::Fairway);
    for (int i = 0; i < 3; ++i) client.Step();
    EXPECT_EQ(gm->IsDropGame, c.dropped);
    EXPECT_EQ(gm->RoundCount(), round + (c.turnEndedHere ? 1 : 0));
    if (!c.presence) {
        EXPECT_TRUE(client.world.log.Contains(MatchAccount::NotAvailable));
    }
}

INSTANTIATE_TEST_SUITE_P(Presence, ClientBallStop,
                         ::testing::Values(PresenceCase{"HostPlaying", "PlayGame", false, false},
                                           PresenceCase{"HostPaused", "Pause", false, true},
                                           // The host's copy stopped first and ended the
                                           // game: its turn end is on the way.
                                           PresenceCase{"HostAtTheResult", "GameResult", false,
                                                        false},
                                           PresenceCase{"HostQuit", "Quit", true, false},
                                           PresenceCase{"NoAccount", std::nullopt, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
