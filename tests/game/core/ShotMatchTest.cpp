/*
 * Runs a two-player match on a host and a client device and checks that both reach the same
 * result, and that the host turns down messages the game itself would not send at that point.
 * ShotMatch builds the course, prepares the ball templates and joins the devices; HostileClient
 * adds helpers for sending commands from the client and looking at the host. The tests wait until
 * both devices are Ready, act inside the World::Scope of one device, step the pair so that
 * messages arrive, and then read the other device's state, log or recorded account calls. A scope
 * belongs to one world, so it is closed again before the devices are stepped.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/net/InMemoryNetwork.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/CameraController.h"
#include "game/core/FieldDefine.h"
#include "game/core/GolfBallTemplate.h"
#include "tests/common/MatchFixture.h"

using namespace MatchFixture;

namespace {

// The fixture's course with ground under it: fairway along +z, rough beside.
void BuildCourseWithGround(World& w) {
    BuildCourse(w);
    // The boxes are 1 high and centred at -0.5, so their tops lie at y = 0. The layer decides
    // which surface the ball reports.
    auto ground = [&](const char* name, int layer, Vector3 center, Vector3 size) {
        GameObject* g = w.CreateGameObject(name);
        g->layer = layer;
        g->transform().SetPosition(center);
        g->AddComponent<BoxCollider>()->SetSize(size);
    };
    // The pieces meet edge to edge: this one covers z from -30 to 20 and the fairway 20 to 620,
    // and the fairway's sides at x = -20 and 20 are where the rough begins.
    ground("TeeGround", FieldDefine::GRASS, {0, -0.5f, -5}, {30, 1, 50});
    ground("Fairway", FieldDefine::FAIRWAY, {0, -0.5f, 320}, {40, 1, 600});
    ground("RoughLeft", FieldDefine::ROUGH, {-60, -0.5f, 320}, {80, 1, 700});
    ground("RoughRight", FieldDefine::ROUGH, {60, -0.5f, 320}, {80, 1, 700});
}

// A 1-vs-1 game on two devices whose balls fly for real.
struct ShotMatch : ::testing::Test, DevicePair {
    ShotMatch() : DevicePair(BuildCourseWithGround) {}

    void SetUp() override {
        // The templates are completed before Join, so that balls made from them during the match
        // can fly on either device.
        for (Device* d : {&host, &client}) {
            World::Scope s(d->world);
            GolfBallTemplate::Setup(*d->ballTemplate);
        }
        ASSERT_TRUE(Join());
    }
    static bool Ready(Device& d) {
        // The manager, golfer and ball can still be missing while a device is joining, so the
        // state alone is not enough; callers use the golfer and ball without further checks.
        GameManager* gm = d.Manager();
        return gm && gm->GameState() == EGameState::Ready && gm->CurrentGolfer() &&
               gm->CurrentBall();
    }
};

TEST_F(ShotMatch, BothDevicesFlyTheShotToTheSameRestAndTheHostMeasuresIt) {
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    // The device whose golfer plays the turn pulls and releases.
    Device* shooter = nullptr;
    // Both devices agree on whose turn it is, but the golfer is owned by one of them, and that one
    // has to pull. Testing authority keeps the test independent of who opens.
    for (Device* d : {&host, &client}) {
        World::Scope s(d->world);
        if (d->Manager()->CurrentGolfer()->hasAuthority()) shooter = d;
    }
    ASSERT_NE(shooter, nullptr);
    Device& watcher = shooter == &host ? client : host;
    GolfBall* shot = nullptr;
    GolfBall* copy = nullptr;
    {
        World::Scope s(shooter->world);
        Golfer* g = shooter->Manager()->CurrentGolfer();
        shot = g->Ball.Get();
        // The pull and the arrow have to be in place before StartShooting, which takes no
        // arguments and reads them from the input.
        g->InputEvent()->pullingPower = {1.2f, 0, 1.f};
        g->InputEvent()->arrowAngle = 6.f;
        g->StartShooting();
        ASSERT_TRUE(shot->IsShooting());
    }
    {
        World::Scope s(watcher.world);
        copy = watcher.Manager()->CurrentBall();
    }
    ASSERT_TRUE(StepUntil([&] { return copy->IsShooting() || copy->HasStopped(); }));
    // The same record is the condition for what follows: each device flies its own ball from it,
    // and no position is compared until both have stopped.
    EXPECT_EQ(copy->LastShot(), shot->LastShot());

    ASSERT_TRUE(StepUntil([&] { return shot->HasStopped() && copy->HasStopped(); }));
    // Exact equality is meant here. The two flights are separate simulations, so a step that
    // depends on anything outside the record and the shared course would make them drift apart.
    EXPECT_EQ(shot->Position(), copy->Position());
    EXPECT_EQ(shot->FieldType(), copy->FieldType());
    const float x = shot->Position().x, z = shot->Position().z;
    EXPECT_GT(z, 300.f);
    EXPECT_LT(z, 600.f);
    // The sideways pull and the arrow of 6 have to leave a trace; a rest at exactly 0 would mean
    // they were lost on the way.
    EXPECT_NE(x, 0.f);

    // The host's copy decides the distance, and both devices record it.
    ASSERT_TRUE(StepUntil([&] {
        World::Scope s(watcher.world);
        for (Golfer* g : watcher.Manager()->GolferList())
            if (g->TurnInfo().totalDistance > 0) return true;
        return false;
    }));
    // Only one golfer has played, so the sum over the list is that shot's distance, whichever
    // golfer it was.
    auto total = [](Device& d) {
        World::Scope s(d.world);
        float sum = 0;
        for (Golfer* g : d.Manager()->GolferList()) sum += g->TurnInfo().totalDistance;
        return sum;
    };
    EXPECT_FLOAT_EQ(total(host), total(client));
    EXPECT_GT(total(host), 250.f);
}

// --- a client that sends what no swing produces ---------------------------------

struct HostileClient : ShotMatch {
    // The host's copy of the client's golfer (the client's golfer opens).
    Golfer* ClientGolferOnHost() {
        // On the host, a golfer without authority is the one the client controls. The pointer
        // stays in use after the scope closes, to watch what the client's commands change.
        World::Scope s(host.world);
        for (Golfer* g : host.Manager()->GolferList())
            if (!g->hasAuthority()) return g;
        return nullptr;
    }
    void StepFor(int steps) {
        for (int i = 0; i < steps; ++i) Step();
    }
};

TEST_F(HostileClient, HostRefusesShotRecordsNoSwingCanProduce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        ShootingInfoSnapshot record;
    };
    // Starts from an ordinary record and changes just the fields under test, so a refusal can be
    // put down to that change.
    auto with = [](auto change) {
        ShootingInfoSnapshot r = Record(60.f);
        change(r);
        return r;
    };
    // NaN needs a check of its own, because comparing it with a limit is false both ways and a
    // plain "greater than the maximum" lets it through. The curve of 2 stands against the 0.18 at
    // which a computed curve is held.
    const Case cases[] = {
        {"NaN velocity", with([&](auto& r) { r.velocityZ = nan; })},
        {"NaN curve", with([&](auto& r) { r.forceY = nan; })},
        {"infinite wind", with([&](auto& r) { r.forceX = inf; })},
        {"absurd launch (0, 8, 500)", with([](auto& r) {
             r.velocityX = 0;
             r.velocityY = 8;
             r.velocityZ = 500;
         })},
        {"curve past the clamp", with([](auto& r) { r.forceY = 2.f; })},
        {"head wind of a storm", with([](auto& r) { r.forceZ = 50.f; })},
        {"no such flight type", with([](auto& r) { r.flightType = EBallFlightType(99); })},
    };
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    {
        World::Scope s(host.world);
        // The turn has to be the client's. Otherwise the host could refuse the records for coming
        // out of turn and the contents would go untested.
        ASSERT_FALSE(host.Manager()->IsMyTurn());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.world.log.StartCapture();
        {
            World::Scope s(client.world);
            client.OwnGolfer()->CmdDoShootingBall(c.record);
        }
        StepFor(5);
        EXPECT_TRUE(host.world.log.Contains("Shot record refused"));
        // A refusal must leave nothing behind, neither a new state nor a stored shot, and the next
        // case relies on starting from the same point.
        EXPECT_EQ(host.State(), EGameState::Ready);
        World::Scope s(host.world);
        EXPECT_FALSE(host.Manager()->CurrentBall()->LastShot().has_value());
    }

    // The strongest real swing still flies: full pull, perfect arrow.
    ShootingInfoSnapshot best;
    {
        World::Scope s(client.world);
        // Keeps the limits from being drawn too tight: wind of power 9 from behind gives 9 * 0.1 =
        // 0.9, far under the 50 refused above, and has to pass along with the full pull and its
        // perfect bonus.
        best = client.Manager()->CurrentBall()->ComputeShot({1, 9, 1}, {1.2f, 0, 1.2f}, 0.f);
        client.OwnGolfer()->CmdDoShootingBall(best);
    }
    ASSERT_TRUE(StepUntil([&] { return host.State() == EGameState::Shooting; }, 20));
    World::Scope s(host.world);
    EXPECT_EQ(host.Manager()->CurrentBall()->LastShot(), best);
}

TEST_F(HostileClient, RepeatedJoinMessagesMakeNoExtraPlayersOrGolfers) {
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    {
        World::Scope s(client.world);
        Player* own = nullptr;
        // The client also holds a copy of the host's player, so its own is picked out by
        // authority.
        for (Player* p : client.world.FindObjectsOfType<Player>(true))
            if (p->hasAuthority()) own = p;
        ASSERT_NE(own, nullptr);
        // Both ways of joining again are tried: the ready command of a player already in the game,
        // and a request for another player on the same connection.
        for (int i = 0; i < 10; ++i) {
            own->CmdClientReadyInGameScene();
            client.net->ClientAddPlayer(0);
        }
    }
    StepFor(20);
    EXPECT_TRUE(host.world.log.Contains("CmdClientReadyInGameScene refused"));
    EXPECT_TRUE(host.world.log.Contains("asked for a second player; refused"));
    World::Scope s(host.world);
    // Objects in the world and entries in the list are counted separately, since an extra golfer
    // could exist without being listed.
    EXPECT_EQ(host.world.FindObjectsOfType<Player>(true).size(), 2u);
    EXPECT_EQ(host.world.FindObjectsOfType<Golfer>(true).size(), 2u);
    EXPECT_EQ(host.Manager()->GolferList().size(), 2u);
}

TEST_F(HostileClient, TurnsPassOnlyBetweenTheGamesTwoGolfers) {
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    {
        // A golfer beyond the game's two (as a peer's extra join made) never gets the turn.
        World::Scope s(host.world);
        MakeGolfer(host.world);
    }
    host.Step();
    World::Scope s(host.world);
    GameManager* gm = host.Manager();
    // The extra golfer has to be in the list for the rest to mean anything; the step before this
    // lets it get there.
    ASSERT_EQ(gm->GolferList().size(), 3u);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        gm->ChangeTurn();
        order.push_back(gm->CurrentGolferId());
    }
    // Four changes are enough to go round: turns that ran over the whole list of three would bring
    // up a third id here.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(HostileClient, GameEndAndShootingMessagesAreTakenOnlyWhereTheGameSendsThem) {
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    Golfer* mirror = ClientGolferOnHost();
    ASSERT_NE(mirror, nullptr);
    {
        World::Scope s(client.world);
        // Both commands are real ones sent at the wrong time: the game is not over and no ball is
        // in flight.
        client.OwnGolfer()->CmdSetGameEndRequest();
        client.OwnGolfer()->CmdSetShooting();  // no shot yet
    }
    StepFor(5);
    EXPECT_TRUE(host.world.log.Contains("CmdSetGameEndRequest refused"));
    EXPECT_TRUE(host.world.log.Contains("CmdSetShooting refused"));
    // The refusal has to come before the account is touched, or a finished game would be recorded
    // while play goes on.
    EXPECT_FALSE(host.Account().Called("SetPlayedGame"));
    EXPECT_EQ(host.State(), EGameState::Ready);
    EXPECT_EQ(mirror->setShootingCount, 0);

    // A real shot: its one shooting message counts, a repeat in flight does not.
    ASSERT_TRUE(Shoot(client, Record(60.f)));
    ASSERT_TRUE(StepUntil([&] { return mirror->setShootingCount == 1; }, 20));
    CameraController* cam = nullptr;
    {
        World::Scope s(host.world);
        cam = host.world.FindObjectOfType<CameraController>();
        ASSERT_NE(cam, nullptr);
        // The camera is moved to a known state first, so that a repeated message that was acted on
        // would show as a change of camera as well as in the count.
        cam->ChangeState(ECameraState::BaseChase);
    }
    {
        World::Scope s(client.world);
        client.OwnGolfer()->CmdSetShooting();
    }
    StepFor(5);
    EXPECT_EQ(mirror->setShootingCount, 1);
    EXPECT_EQ(cam->State(), ECameraState::BaseChase);
}

TEST_F(HostileClient, ResyncRequestFloodsCostTheHostOneBackEndRequestEach) {
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    // Counts recorded calls that begin with either name; rfind with position 0 matches at the
    // start of the line only.
    auto backEndCalls = [&] {
        size_t n = 0;
        for (const std::string& line : host.Account().calls)
            if (line.rfind("UpdateSyncData", 0) == 0 || line.rfind("GetSyncData", 0) == 0) ++n;
        return n;
    };
    // Sends 50 of each of three commands, 150 in all, with no step in between, so they fall within
    // one interval.
    auto flood = [&] {
        World::Scope s(client.world);
        Golfer* own = client.OwnGolfer();
        for (int i = 0; i < 50; ++i) {
            own->CmdOnSyncDataRequest();
            own->CmdOnLoadPlayFabSyncData();
            own->InputEvent()->CmdOnSyncDataRequest();
        }
    };
    const size_t before = backEndCalls();
    flood();
    StepFor(10);
    // One of each kind: two stores and one load.
    EXPECT_EQ(backEndCalls() - before, 3u);
    // The refusals are limited in the log too: 147 commands are turned down, yet only three lines
    // are written.
    EXPECT_EQ(host.world.log.Count("refused: asked again within"), 3u);

    // The limit is a rate, not a ban.
    StepFor(static_cast<int>(Golfer::kPeerRequestInterval / host.world.time.fixedDeltaTime) + 5);
    flood();
    StepFor(10);
    // The baseline is still the one from before the first flood, so 6 is three calls from each
    // round.
    EXPECT_EQ(backEndCalls() - before, 6u);
}

TEST_F(HostileClient, ATurnThatNeverEndsEndsTheGameAsADrop) {
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    {
        // The host enters the shot but no ball ever comes to rest.
        World::Scope s(host.world);
        // Calls the manager directly and launches nothing, so no ball can stop and bring the turn
        // to its normal end.
        host.Manager()->OnShooting(EBallFlightType::Strait, false);
    }
    // The budget of 1100 steps has to outlast the host's own wait; lengthening that wait means
    // raising this number.
    ASSERT_TRUE(StepUntil([&] { return host.State() == EGameState::End; }, 1100));
    World::Scope s(host.world);
    EXPECT_TRUE(host.Manager()->IsDropGame);
    EXPECT_TRUE(host.world.log.Contains("Wait Change Turn"));
}

TEST_F(HostileClient, HostRefusesNaNCameraAndPullAndOutOfRangeSnapshots) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    Golfer* mirror = ClientGolferOnHost();
    ASSERT_NE(mirror, nullptr);
    {
        World::Scope s(client.world);
        InputControl* input = client.OwnGolfer()->InputEvent();
        input->CmdCameraRotate(nan);
        input->CmdUpdateInputPosition({nan, 3});
        SyncDataSnapshot bad;
        bad.gameState = static_cast<EGameState>(12345);
        client.OwnGolfer()->CmdUpdateSyncData(bad);
        // The state is valid here, so only the position can get this snapshot refused, where the
        // one before it fails on its state.
        SyncDataSnapshot nanBall;
        nanBall.gameState = EGameState::Ready;
        nanBall.ballPosX = nan;
        client.OwnGolfer()->CmdUpdateSyncData(nanBall);
    }
    StepFor(5);
    EXPECT_TRUE(host.world.log.Contains("CmdCameraRotate refused"));
    EXPECT_TRUE(host.world.log.Contains("CmdUpdateInputPosition refused"));
    EXPECT_TRUE(host.world.log.Contains("CmdUpdateSyncData refused"));
    World::Scope s(host.world);
    // A NaN taken in once would stay in any later sum or difference, so the stored values are
    // checked as well as the log.
    EXPECT_TRUE(std::isfinite(mirror->InputEvent()->PrevSwipeDistance()));
    EXPECT_TRUE(std::isfinite(mirror->InputEvent()->SyncedInputPos().x));
    // Shows that neither snapshot was applied, which the log line alone cannot, as one refusal
    // would satisfy it. The second would have set this to Ready.
    EXPECT_EQ(mirror->OtherGameState(), EGameState::None);
}

}  // namespace
