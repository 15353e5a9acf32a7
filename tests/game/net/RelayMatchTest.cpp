// Whole 1-vs-1 games between two Worlds that find each other through the in-process
// relay, on the virtual clock: results, rematch, a device gone mid-game and a pause.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/core/AIGolfer.h"
#include "game/net/AIPlayer.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIRewardScreen.h"
#include "services/relay/LocalRelay.h"
#include "services/relay/RelayClient.h"
#include "tests/common/InstantPairing.h"
#include "tests/common/MatchFixture.h"
#include "tests/common/VirtualRelay.h"

using namespace MatchFixture;

namespace {

// A device searching through the relay, paired at once, on the virtual clock.
struct RelayPlayer {
    // The id built here, "alice-id" or "bob-id", is the one the pause tests expect in the other
    // device's presence request.
    RelayPlayer(const std::string& name, uint32_t seed,
                const std::shared_ptr<Services::LocalRelay>& relay)
        : device(name, seed) {
        World& w = device.world;
        World::Scope s(w);
        device.Account().playerInfo.name = name;
        device.Account().playerInfo.playfabId = name + "-id";
        device.net->SetRelayLink([relay] { return relay->CreateLink(); });
        // The callback points back at this object, so a player has to stay where it was built. Its
        // clock stands at 1000 until a test moves it, independent of the steps played.
        device.net->localClock = [this] { return localNow; };
        InstantPairing::Install(w, kMap, kCourse);
    }
    NetworkManager& Net() { return *device.net; }
    // The scene alone is not enough: the course must also be active and count both players, or a
    // shot could start before the other device has joined.
    bool InCourse() {
        return device.world.sceneManager().GetActiveScene().name() == kCourse &&
               Net().IsCourseActive() && Net().ConnectPlayerCount() == 2;
    }
    bool InMainScene() {
        return device.world.sceneManager().GetActiveScene().name() ==
                   NetworkManager::MainSceneName &&
               Net().NetworkState() == ENetworkState::None;
    }
    // Null while the device has no interface yet, so callers can ask at any time.
    UI::UIRewardScreen* Reward() {
        World::Scope s(device.world);
        auto* im = InterfaceManager::InstanceOrNull();
        return im ? im->GetUIComponent<UI::UIRewardScreen>("reward") : nullptr;
    }

    Device device;
    double localNow = 1000;
    // False freezes the device: it gets no more frames, while the other one and the shared clock
    // go on.
    bool stepping = true;
};

// `host` and `client` stay null until `Pair` has run, and the helpers that play shots or wait for
// both devices rely on them. A test that does not pair works with `a` and `b` directly.
struct RelayGame : ::testing::Test, VirtualRelay {
    RelayPlayer a{"alice", 11, relay};
    RelayPlayer b{"bob", 99, relay};
    RelayPlayer* host = nullptr;
    RelayPlayer* client = nullptr;

    void Step() override {
        for (RelayPlayer* p : {&a, &b})
            if (p->stepping) p->device.Step();
        // Moves on even while a player is frozen, so the device left behind can still run into its
        // timeouts.
        now += a.device.world.time.fixedDeltaTime;
    }
    // Both search a quick match, pair and stand ready for the first shot.
    void Pair() {
        for (RelayPlayer* p : {&a, &b}) {
            World::Scope s(p->device.world);
            p->Net().StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay,
                                     ERuleType::AddOn);
            StepFor(0.5);
        }
        // Being in the course comes before being ready: only then is it settled which device is
        // the server and the roles can be given out.
        ASSERT_TRUE(StepUntil([&] { return a.InCourse() && b.InCourse(); }, 15));
        host = a.Net().IsServer() ? &a : &b;
        client = host == &a ? &b : &a;
        ASSERT_FALSE(client->Net().IsServer());
        ASSERT_TRUE(BothReady());
    }
    bool BothReady() {
        return StepUntil([&] {
            return host->device.State() == EGameState::Ready &&
                   client->device.State() == EGameState::Ready;
        });
    }
    GameManager* HostManager() {
        World::Scope s(host->device.world);
        return host->device.Manager();
    }
    // The golfer on turn shoots on its own device; the host's copy of the ball stops
    // `yards` out, and both devices count the shot.
    void PlayShot(float restZ) {
        ASSERT_TRUE(BothReady());
        // The host's game is the reference for whose turn it is, which round is running and which
        // ball is in play.
        GameManager* gm = HostManager();
        RelayPlayer& shooter = gm->IsMyTurn() ? *host : *client;
        ASSERT_TRUE(Shoot(shooter.device, MatchFixture::Record(60.f)));
        // Both devices must have begun the shot before the ball is stopped, or the client could
        // get the end of a shot it has not started.
        ASSERT_TRUE(StepUntil([&] {
            return host->device.State() == EGameState::Shooting &&
                   client->device.State() == EGameState::Shooting;
        }));
        World::Scope s(host->device.world);
        // Remembered before the stop, since the stop is what moves the count on. The first shot of
        // a game takes it from 0 to 1.
        const int round = gm->RoundCount();
        // Ending the flight by hand puts the ball at an exact distance, so results follow from the
        // numbers in the test and not from the physics.
        gm->CurrentBall()->DoStop({0, 0, restZ}, EFieldType::Fairway);
        ASSERT_TRUE(StepUntil([&] {
            // The wait runs inside the host's scope, so the client's world has to be entered for
            // each look at its manager.
            World::Scope c(client->device.world);
            return client->device.Manager()->RoundCount() == round + 1;
        }));
    }
    // Shots alternate from the client's golfer: client, host, client, host.
    void PlayGame(float clientZ, float hostZ) {
        // With 100 for the client and 150 for the host the balls rest at 100, 150, 100 and 150.
        // The order must match the game's turns, because `PlayShot` lets whoever is on turn shoot
        // and only sets the distance.
        for (int shot = 0; shot < 4; ++shot) {
            SCOPED_TRACE(shot);
            PlayShot(shot % 2 == 0 ? clientZ : hostZ);
        }
        ASSERT_TRUE(StepUntil([&] {
            return host->device.State() == EGameState::End &&
                   client->device.State() == EGameState::End;
        }));
    }
    static int Total(RelayPlayer& p, int golfer) {
        World::Scope s(p.device.world);
        return p.device.Manager()->GetGolferByID(golfer)->TurnInfo().TotalDistance();
    }
    // The result each device took: "win", "loss" or "draw".
    static std::string Result(RelayPlayer& p) {
        World::Scope s(p.device.world);
        UI::UIRewardScreen* screen = p.Reward();
        // A text instead of a null access: the comparison in the test then fails with a readable
        // value.
        if (!screen) return "no screen";
        // Asked before `myWin`, which is a plain yes or no and would report a draw as a loss or a
        // win.
        if (screen->draw) return "draw";
        return screen->myWin ? "win" : "loss";
    }
    // Plays the computer's turns (and the host's own) until the host's game ends.
    void PlayOnAgainstTheComputer() {
        GameManager* gm = HostManager();
        // Each pass plays one round. The limit of 8 keeps a game that never ends from looping
        // forever; the check after the loop then fails.
        for (int guard = 0; guard < 8 && host->device.State() != EGameState::End; ++guard) {
            // End counts as well, because the shot of the last pass may have finished the game and
            // no Ready would follow.
            ASSERT_TRUE(StepUntil([&] {
                EGameState st = host->device.State();
                return st == EGameState::Ready || st == EGameState::End;
            }));
            if (host->device.State() == EGameState::End) break;
            World::Scope s(host->device.world);
            // Only the host's own turn is shot from here. On the computer's turn the wait below
            // sees it start its shot by itself.
            if (gm->IsMyTurn()) ASSERT_TRUE(Shoot(host->device, MatchFixture::Record(60.f)));
            ASSERT_TRUE(StepUntil([&] { return host->device.State() == EGameState::Shooting; }));
            const int round = gm->RoundCount();
            gm->CurrentBall()->DoStop({0, 0, 120.f}, EFieldType::Fairway);
            // Only the host's count is awaited, as the client no longer gets any frames.
            ASSERT_TRUE(StepUntil([&] { return gm->RoundCount() == round + 1; }, 10));
        }
        ASSERT_EQ(host->device.State(), EGameState::End);
    }
};

TEST_F(RelayGame, WinLossAndDrawAgreedOnBothDevices) {
    struct Case {
        const char* name;
        float clientZ, hostZ;
        const char* hostResult;
        const char* clientResult;
    };
    const Case cases[] = {
        {"HostLonger", 100.f, 150.f, "win", "loss"},
        {"ClientLonger", 160.f, 120.f, "loss", "win"},
        {"Even", 130.f, 130.f, "draw", "draw"},
    };
    // Paired once for all three cases: each later game is reached through the rematch at the end
    // of the loop, so the order of the steps there matters.
    Pair();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayGame(c.clientZ, c.hostZ);
        for (int golfer = 0; golfer < 2; ++golfer)
            EXPECT_EQ(Total(*host, golfer), Total(*client, golfer)) << "golfer " << golfer;
        // Golfer 0 is the host's. For the even case both comparisons are false, 130 being no
        // longer than 130, so the line holds for a draw too.
        EXPECT_EQ(Total(*host, 0) > Total(*host, 1), c.hostZ > c.clientZ);
        EXPECT_EQ(Result(*host), c.hostResult);
        EXPECT_EQ(Result(*client), c.clientResult);
        // The reward request says "win" for a win and "-" for both a loss and a draw, so only the
        // results checked above tell those two apart.
        const std::string map = " " + std::string(kMap) + " -";
        EXPECT_TRUE(host->device.Account().Called(
            std::string("GetReward ") + (c.hostResult == std::string("win") ? "win" : "-") + map));
        // The next game is the rematch both ask for.
        for (RelayPlayer* p : {host, client}) {
            World::Scope s(p->device.world);
            // Emptied before the rematch is asked for, so the "PlayGame" presence found further
            // down must come from the new game and not from the one just finished.
            p->device.Account().calls.clear();
            p->Net().GetOwnerPlayer()->CmdSetRematchReady();
        }
        ASSERT_TRUE(BothReady());
        for (RelayPlayer* p : {host, client}) {
            World::Scope s(p->device.world);
            // The rematch has to start from nothing on both devices: a round or distance left over
            // would shift the turns or the result of the next case.
            EXPECT_EQ(p->device.Manager()->RoundCount(), 0);
            EXPECT_EQ(Total(*p, 0), 0);
            EXPECT_EQ(Total(*p, 1), 0);
            EXPECT_TRUE(p->device.Account().Called("UpdatePlayerState PlayGame"));
        }
    }
}

TEST_F(RelayGame, AClientGoneMidGameLeavesTheHostToFinishAgainstTheComputer) {
    Pair();
    PlayShot(140.f);
    // Kept to show later that the computer takes over the client's score instead of starting from
    // zero.
    const int clientShot = Total(*host, 1);
    // The client's device drops off the relay and is heard of no more.
    {
        World::Scope s(client->device.world);
        client->Net().MatchMaker()->Stop();
    }
    // Without frames the client can neither reconnect nor say goodbye, so the host has to notice
    // the loss by itself within the 15 seconds below.
    client->stepping = false;
    ASSERT_TRUE(StepUntil([&] { return host->Net().GameType() == EGameType::AIPlay; }, 15));
    {
        World::Scope s(host->device.world);
        // The host gives up its relay match but goes on as host of the running game, now without
        // any connection to lose.
        EXPECT_EQ(host->Net().MatchMaker(), nullptr);
        EXPECT_TRUE(host->Net().isHost());
        // The cast proves that the player object itself was replaced. It keeps the lost client's
        // name, so the opponent on the host's side is still called the same.
        auto* ai = dynamic_cast<AIPlayer*>(host->Net().GetOtherPlayer());
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->Info().name, client->device.world.name());
        EXPECT_NE(dynamic_cast<AIGolfer*>(host->device.Manager()->GetGolferByID(1)), nullptr);
    }
    // The shot made before the client left still counts for golfer 1.
    EXPECT_EQ(Total(*host, 1), clientShot);
    PlayOnAgainstTheComputer();
    World::Scope s(host->device.world);
    // An opponent replaced by the computer does not make this a dropped game: all four rounds are
    // played and the reward follows the totals.
    EXPECT_FALSE(host->device.Manager()->IsDropGame);
    EXPECT_EQ(host->device.Manager()->RoundCount(), 4);
    // Worked out from the totals, so the expected request holds whichever golfer is ahead.
    const bool won = Total(*host, 0) > Total(*host, 1);
    EXPECT_TRUE(host->device.Account().Called(std::string("GetReward ") + (won ? "win" : "-") +
                                              " " + kMap + " -"));
}

// The roles decide the outcome. A host can play on with the computer, but a client whose host is
// lost has its game ended at once and wins, although only one shot was played.
TEST_F(RelayGame, AHostGoneMidGameGivesTheClientADropWin) {
    Pair();
    PlayShot(140.f);
    {
        World::Scope s(host->device.world);
        host->Net().MatchMaker()->Stop();
    }
    host->stepping = false;
    ASSERT_TRUE(StepUntil([&] { return client->device.State() == EGameState::End; }, 15));
    World::Scope s(client->device.world);
    EXPECT_TRUE(client->device.Manager()->IsDropWin);
    EXPECT_EQ(Result(*client), "win");
    EXPECT_TRUE(client->device.Account().Called("GetReward win " + std::string(kMap) + " -"));
    EXPECT_TRUE(client->device.world.log.Contains("Disconnect Server Player : PlayGame"));
    // Leaving now needs nobody: straight to the main scene.
    client->device.Manager()->ReturnToMainScene();
    client->stepping = true;
    ASSERT_TRUE(StepUntil([&] { return client->InMainScene(); }, 5));
    // Both ends must be closed, or the device would enter the main scene with a connection still
    // open.
    EXPECT_FALSE(client->Net().isClientActive());
    EXPECT_FALSE(client->Net().isServerActive());
}

// A client paused during play: how long, and what the host's presence says on resume.
struct PauseCase {
    const char* name;
    double seconds;
    const char* opponent;
    // The drop win is checked only for a client that stays in the course; with `backToMain` set
    // the test ends before it.
    bool backToMain, dropWin;
};

// `RelayGame` is already a gtest fixture, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class PausedClient : public RelayGame, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausedClient, ComesBackByTheClockAndTheOpponentsPresence) {
    const PauseCase& c = GetParam();
    Pair();
    // Set before the pause, so the answer is waiting when the resume asks for the opponent's
    // state.
    client->device.Account().presence = c.opponent;
    {
        World::Scope s(client->device.world);
        client->device.world.SetPaused(true);
        EXPECT_EQ(client->Net().MatchMaker(), nullptr);  // the relay connection went with it
        EXPECT_TRUE(client->device.Account().Called("UpdatePlayerState Pause"));
    }
    // The app sleeps: no frames, while the host hears the client go.
    client->stepping = false;
    ASSERT_TRUE(StepUntil([&] { return host->Net().GameType() == EGameType::AIPlay; }, 15));
    // The client's own clock stood still while the host was stepped, so the pause is exactly
    // `seconds` long however many steps the host needed.
    client->localNow += c.seconds;
    {
        World::Scope s(client->device.world);
        // Resumed before any frame runs: the checks for a short pause look at what the resume
        // itself did.
        client->device.world.SetPaused(false);
    }
    client->stepping = true;
    if (c.backToMain) {
        ASSERT_TRUE(StepUntil([&] { return client->InMainScene(); }, 10));
        // After a long pause the game is given up by the clock alone, and the opponent's presence
        // is not even asked for.
        EXPECT_FALSE(client->device.Account().Called("GetPlayerState " + host->device.world.name() + "-id"));
        return;
    }
    // The answer decides at once.
    EXPECT_TRUE(client->device.Account().Called("GetPlayerState " + host->device.world.name() + "-id"));
    World::Scope s(client->device.world);
    // A drop win ends the game on the spot. An opponent already at the result gives none, and the
    // client's game is then not ended by the resume.
    EXPECT_EQ(client->device.State() == EGameState::End, c.dropWin);
    EXPECT_EQ(client->device.Manager()->IsDropWin, c.dropWin);
}

// 15.9 and 16 seconds hold the limit from both sides: below it the presence decides, from 16 on
// the client goes back. 3605 seconds is one hour and five seconds, so a check of the seconds part
// alone would see 5 and wrongly stay. The names become part of the test names and must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Pauses, PausedClient,
    ::testing::Values(PauseCase{"ShortOpponentPlaying", 15.9, "PlayGame", false, true},
                      PauseCase{"ShortOpponentPaused", 15.9, "Pause", false, true},
                      PauseCase{"ShortOpponentAtResult", 15.9, "GameResult", false, false},
                      PauseCase{"ShortOpponentQuit", 15.9, "Quit", false, true},
                      PauseCase{"Sixteen", 16, "PlayGame", true, false},
                      PauseCase{"AnHourAndFive", 3605, "PlayGame", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Games of this device alone: a pause and its resume only publish the presence, and a
// quit during play counts as leaving a match in 1-vs-1 and computer games only.
TEST(LocalGameLifecycle, PauseResumeAndQuitByGameType) {
    struct Case {
        EGameType type;
        bool quitCounts;
    };
    const Case cases[] = {
        {EGameType::Singleplay, false},
        {EGameType::Tutorial, false},
        {EGameType::AIPlay, true},
        {EGameType::Multiplay, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        Device d("local");
        World::Scope s(d.world);
        ASSERT_TRUE(d.net->StartLocalGame(EGameType::Testplay, EModeType::Test, kMap, kCourse));
        ASSERT_TRUE(d.world.RunUntil([&] { return d.State() == EGameState::Ready; }, 60.f, 0.02f));
        // The game is started as a test game and relabelled once it is ready, so each case begins
        // from the same running course and differs only in its type.
        d.net->matchGameType = c.type;
        // A local 1-vs-1 game stands for one whose other device is still there.
        d.net->networkState =
            c.type == EGameType::Multiplay ? ENetworkState::LoadGame : ENetworkState::PlayGame;
        d.Account().calls.clear();
        d.world.SetPaused(true);
        d.net->localClock = [] { return 1e9; };  // however long
        d.world.SetPaused(false);
        // The full list is compared, so a request for an opponent's state would fail here too.
        EXPECT_EQ(d.Account().calls,
                  (std::vector<std::string>{"UpdatePlayerState Pause", "UpdatePlayerState Idle"}));
        EXPECT_EQ(d.world.sceneManager().GetActiveScene().name(), kCourse);
        EXPECT_EQ(d.State(), EGameState::Ready);

        // Set alike for all types, so the game type alone decides whether the quit is counted.
        d.net->networkState = ENetworkState::PlayGame;
        d.world.Quit();
        EXPECT_TRUE(d.Account().Called("UpdatePlayerState Quit"));
        EXPECT_EQ(d.Account().Called("ReportAchievement QuitGame 1"), c.quitCounts);
        EXPECT_FALSE(d.net->isServerActive());
    }
}

}  // namespace

namespace {

// Leaving by game type and connection state, on a device with no relay match.
TEST(Leaving, ByGameTypeAndConnectionState) {
    // Three outcomes are told apart: the device goes to the main scene, it ends a search and
    // publishes its presence, or the call changes nothing.
    struct Case {
        EGameType type;
        ENetworkState state;
        bool toMainScene;
        const char* presence;  // published by the leaving, if any
    };
    const Case cases[] = {
        {EGameType::Multiplay, ENetworkState::PlayGame, true, nullptr},
        {EGameType::Multiplay, ENetworkState::LoadGame, true, nullptr},
        {EGameType::Multiplay, ENetworkState::None, true, nullptr},
        {EGameType::Multiplay, ENetworkState::Matched, true, nullptr},
        {EGameType::Multiplay, ENetworkState::LoadScene, true, nullptr},
        {EGameType::Multiplay, ENetworkState::Search, false, "UpdatePlayerState Idle"},
        {EGameType::Multiplay, ENetworkState::Pregame, false, nullptr},
        {EGameType::AIPlay, ENetworkState::PlayGame, true, nullptr},
        {EGameType::Singleplay, ENetworkState::PlayGame, true, nullptr},
        {EGameType::QuickMatch, ENetworkState::Search, false, nullptr},
        {EGameType::None, ENetworkState::None, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " " +
                     std::to_string(static_cast<int>(c.state)));
        Device d("leaving");
        World::Scope s(d.world);
        // An empty scene is enough, as only its name is checked; it has to be registered before
        // leaving can switch to it.
        d.world.sceneManager().Register(NetworkManager::MainSceneName, [](World&, Scene&) {});
        ASSERT_TRUE(d.net->StartLocalGame(EGameType::Testplay, EModeType::Test, kMap, kCourse));
        ASSERT_TRUE(d.world.RunUntil([&] { return d.State() == EGameState::Ready; }, 60.f, 0.02f));
        d.net->matchGameType = c.type;
        // Type and state are forced onto a game that is really running, so even pairs such as None
        // with None are tried with an active server.
        d.net->networkState = c.state;
        d.Account().calls.clear();
        d.net->Disconnect();
        // A few frames give the scene change time to happen before the active scene is read.
        d.world.RunFrames(5);
        const bool inMain = d.world.sceneManager().GetActiveScene().name() ==
                            NetworkManager::MainSceneName;
        EXPECT_EQ(inMain, c.toMainScene);
        // The server survives only when leaving did nothing. For Multiplay in Pregame both
        // conditions are true and it stays up; in Search a presence is published and it must be
        // down.
        EXPECT_EQ(d.net->isServerActive(), !c.toMainScene && !c.presence);
        if (c.toMainScene) EXPECT_EQ(d.net->ConnectPlayerCount(), 0);
        if (c.presence) {
            EXPECT_EQ(d.Account().calls, std::vector<std::string>{c.presence});
            EXPECT_EQ(d.net->NetworkState(), ENetworkState::None);
            EXPECT_EQ(d.net->GameType(), EGameType::None);
        } else if (!c.toMainScene) {
            EXPECT_TRUE(d.Account().calls.empty());
            // A refused leave must not disturb the connection state it found.
            EXPECT_EQ(d.net->NetworkState(), c.state);
        }
    }
}

}  // namespace

TEST_F(RelayGame, LeavingASearchEndsTheOwnRelayMatchOnceTheServiceConfirms) {
    {
        World::Scope s(a.device.world);
        a.Net().StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    }
    // Leaving is tested only once the device hosts a match of its own and its server runs; before
    // that there would be no match to end.
    ASSERT_TRUE(StepUntil([&] {
        // Without a matchmaker the result is an empty optional, so the condition is simply not met
        // yet.
        auto m = a.Net().MatchMaker() ? a.Net().MatchMaker()->CurrentMatch() : std::nullopt;
        return m && m->isHost && a.Net().isServerActive();
    }, 2));
    World::Scope s(a.device.world);
    a.Net().Disconnect();
    // Asked, not yet answered: the state stays until the service confirms.
    EXPECT_EQ(a.Net().NetworkState(), ENetworkState::Search);
    // The presence is published with the request and does not wait for the service's answer.
    EXPECT_TRUE(a.device.Account().Called("UpdatePlayerState Idle"));
    ASSERT_TRUE(StepUntil([&] { return a.Net().NetworkState() == ENetworkState::None; }, 2));
    EXPECT_TRUE(a.device.world.log.Contains("Destroy Match Complete"));
    EXPECT_EQ(a.Net().MatchMaker(), nullptr);
    EXPECT_FALSE(a.Net().isServerActive());
    // The callback waiting for the answer is used up, so a later disconnect cannot trigger it
    // again.
    EXPECT_TRUE(a.Net().onDisconnectResult.empty());
    // Nobody finds the match any more: Bob's search ends in its own.
    b.device.world.log.StartCapture();
    {
        World::Scope sb(b.device.world);
        b.Net().StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    }
    // Bob's log has been captured since before his search, so a join at any point in this second
    // would show.
    StepFor(1);
    EXPECT_FALSE(b.device.world.log.Contains("Join Match Complete"));
}
