/*
 * Plays local matches on one simulated device and checks the game manager's states, turn timer,
 * input, popups, achievements, stored sync data and the ways out of a match. Most tests use a
 * fixture whose device hosts its own game, and step it to Ready before they act. A shot moves the
 * state to Shooting, DoStop ends the flight at a chosen point, and further steps lead to the next
 * Ready or to End. Tests that must change settings before the start build their own device.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "game/core/BallAbility.h"
#include "game/core/DrawBallPath.h"
#include "game/core/GolfBallTemplate.h"
#include "game/core/MatchInventory.h"
#include "game/core/ShotFlow.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBallList.h"
#include "game/core/UIWind.h"
#include "game/modes/Mode.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/ReturnMainPopup.h"
#include "game/ui/UIRewardScreen.h"
#include "tests/common/MatchFixture.h"

using namespace MatchFixture;

namespace {

// A test game on one device, which hosts itself.
struct LocalGame : ::testing::Test {
    Device d{"local"};

    void SetUp() override {
        // The scope ends with the set-up, so each test opens its own before it works with the
        // world directly.
        World::Scope scope(d.world);
        ASSERT_TRUE(d.net->StartLocalGame(EGameType::Testplay, EModeType::Test, kMap, kCourse));
    }
    // Steps until done() or `maxSteps` physics steps; the states seen at the end of each frame.
    bool StepUntil(const std::function<bool()>& done, int maxSteps = 3000) {
        // The condition is asked before each step, so one that already holds costs no step, and
        // once more after the loop to catch the effect of the last step. At 50 steps a second,
        // 3000 steps are a minute of play.
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return true;
            d.Step();
            EGameState s = d.State();
            // Only changes are recorded, so a state that lasts many steps appears once. A state
            // entered and left within one step is not seen.
            if (walk.empty() || walk.back() != s) walk.push_back(s);
        }
        return done();
    }
    bool UntilReady() {
        return StepUntil([&] { return d.State() == EGameState::Ready; });
    }
    std::vector<EGameState> walk;
};

TEST_F(LocalGame, HostWalksFromEnterToReady) {
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(walk,
              (std::vector<EGameState>{EGameState::None, EGameState::Enter, EGameState::StartUp,
                                       EGameState::Loading, EGameState::Ready}));
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    ASSERT_EQ(gm->GolferList().size(), 1u);
    Golfer* g = gm->CurrentGolfer();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->hasAuthority());
    EXPECT_EQ(g->ID(), 0);
    EXPECT_EQ(d.net->MatchTeeName(), kMap);
    // Stepping stops at the first sight of Ready, before the timer has lost any time.
    EXPECT_EQ(gm->Timer(), kTurnTime);
    // Three balls at the set-up, the first one in play.
    EXPECT_EQ(g->ballList.size(), 3u);
    // The ball index counts from one: the first turn has 1, and the second has 2.
    EXPECT_EQ(g->BallIndex(), 1);
    EXPECT_TRUE(g->Ball->gameObject().activeSelf());
    EXPECT_TRUE(g->InputEvent()->bUsable);
    // The y of the wind vector carries its power, so a value other than zero shows that a wind was
    // drawn.
    EXPECT_NE(gm->WindVector().y, 0.f);
    // A local test game pays no fee.
    EXPECT_FALSE(d.Account().Called("OnPayToEntryFee  Palm Point -"));
}

TEST_F(LocalGame, OneGolferPlaysEveryShotUntilTheGameEnds) {
    ASSERT_TRUE(UntilReady());
    for (int shot = 1; shot <= 4; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(Shoot(d, Record(60.f)));
        World::Scope scope(d.world);
        GameManager* gm = d.Manager();
        EXPECT_EQ(gm->GameState(), EGameState::Shooting);
        // The flight is cut short by reporting the resting point directly: 110 for the first shot,
        // then 120, 130 and 140. This call also closes the round, so the count is already up
        // without another step.
        gm->CurrentBall()->DoStop({0, 0, 100.f + 10 * shot}, EFieldType::Fairway);
        EXPECT_EQ(gm->RoundCount(), shot);
        // The fourth shot is the last of the game, so no further Ready would come and waiting for
        // it would fail.
        if (shot < 4) {
            ASSERT_TRUE(UntilReady());
        }
    }
    ASSERT_TRUE(StepUntil([&] { return d.State() == EGameState::End; }));
    World::Scope scope(d.world);
    Golfer* g = d.Manager()->CurrentGolfer();
    // Each stop on the fairway adds one true to the turn record.
    EXPECT_EQ(g->TurnInfo().IsFields, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(g->TurnInfo().inFairwayCount, 4);
    // A fourth ball was made at the respawn point for the fourth shot.
    EXPECT_EQ(g->ballList.size(), 4u);
    EXPECT_GT(g->TurnInfo().TotalDistance(), 0);
}

TEST_F(LocalGame, TimerRunsOneSecondPastZeroThenTheTurnIsAMiss) {
    ASSERT_TRUE(UntilReady());
    // Counts how often the condition is asked, which is one more than the steps taken. The
    // tolerance of 2 covers that and the rounding of the timer.
    int steps = 0;
    ASSERT_TRUE(StepUntil([&] {
        ++steps;
        return d.State() != EGameState::Ready;
    }));
    // 15 s of turn and one more second, at 50 steps a second.
    EXPECT_NEAR(steps, 16 * 50, 2);
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    Golfer* g = gm->CurrentGolfer();
    EXPECT_EQ(gm->Timer(), 0.f);
    EXPECT_EQ(gm->RoundCount(), 1);
    // A turn that runs out counts as a played round with a miss and no distance.
    EXPECT_EQ(g->TurnInfo().IsFields, std::vector<bool>{false});
    EXPECT_EQ(g->TurnInfo().TotalDistance(), 0);
    EXPECT_FALSE(g->InputEvent()->resets.empty());
    // The last reset carries false, the mark of input put back without a shot; a shot that goes
    // off leaves true.
    EXPECT_FALSE(g->InputEvent()->resets.back());
    EXPECT_FALSE(g->Ball->gameObject().activeSelf());
    auto* im = InterfaceManager::Instance();
    EXPECT_TRUE(im->GetPopup("timeOut")->IsDisplayed());
    // The next turn follows the mode's wait with a full timer.
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(gm->Timer(), kTurnTime);
    EXPECT_EQ(g->BallIndex(), 2);
}

TEST_F(LocalGame, ReleaseInTheLastSecondStartsNoShot) {
    ASSERT_TRUE(UntilReady());
    // Half a second past zero lies inside the extra second, where the state is still Ready but a
    // shot is no longer accepted.
    ASSERT_TRUE(StepUntil([&] {
        World::Scope scope(d.world);
        return d.Manager()->Timer() <= -0.5f;
    }));
    ASSERT_EQ(d.State(), EGameState::Ready);
    ShootingInfoSnapshot record = Record(60.f);
    ASSERT_TRUE(Shoot(d, record));
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    // The release leaves no trace: the state stays, the ball has no last shot and the golfer's
    // shot count is still zero.
    EXPECT_EQ(gm->GameState(), EGameState::Ready);
    EXPECT_FALSE(gm->CurrentBall()->LastShot().has_value());
    EXPECT_EQ(gm->CurrentGolfer()->setShootingCount, 0);
}

TEST_F(LocalGame, RematchKeepsTheModeAndStartsOver) {
    ASSERT_TRUE(UntilReady());
    Mode* firstMode = nullptr;
    {
        World::Scope scope(d.world);
        firstMode = RunningMode();
        ASSERT_NE(firstMode, nullptr);
        // One turn is enough to end the game, which keeps the way to the rematch short.
        firstMode->maxTurnCount = 1;
    }
    ASSERT_TRUE(Shoot(d, Record(60.f)));
    {
        World::Scope scope(d.world);
        GameManager* gm = d.Manager();
        // Puts an entry into the sync data, so that the comparison with fresh data after the
        // rematch has something to prove.
        gm->SetBallCountStatus(true);
        gm->CurrentBall()->DoStop({0, 0, 120}, EFieldType::Rough);
    }
    ASSERT_TRUE(StepUntil([&] { return d.State() == EGameState::End; }));
    {
        World::Scope scope(d.world);
        d.net->GetOwnerPlayer()->CmdSetRematchReady();
    }
    // Forgets the states of the first game, so that the first entry is where the rematch begins.
    walk.clear();
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(walk.front(), EGameState::Enter);
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    // The rematch runs on the same mode object, while round count, sync data, ready flag and turn
    // record all start afresh.
    EXPECT_EQ(RunningMode(), firstMode);
    EXPECT_EQ(gm->RoundCount(), 0);
    EXPECT_EQ(gm->dicSyncData, GameManager::NewSyncData());
    EXPECT_FALSE(d.net->GetOwnerPlayer()->RematchReady());
    Golfer* g = gm->CurrentGolfer();
    EXPECT_TRUE(g->TurnInfo().IsFields.empty());
    // Not set up again: one ball, made on demand for the first turn.
    EXPECT_EQ(g->ballList.size(), 1u);
    // Still one call from the first game: the rematch did not set up the input again.
    EXPECT_EQ(g->InputEvent()->setupCalls, 1);
    EXPECT_TRUE(d.Account().Called("UpdatePlayerState PlayGame"));
}

TEST(LocalGamePaths, TheModesPathReplayTakesTheDrivesAndIsClearedByTheResetChain) {
    Device d{"paths"};
    World::Scope scope(d.world);
    GameObject* replayObj = d.world.CreateGameObject("DrawBallPath");
    // The template has to outlive the scene change when the course is loaded.
    d.world.DontDestroyOnLoad(replayObj);
    auto* replay = replayObj->AddComponent<DrawBallPath>();
    // This must be set before the game starts, because the running mode gets its own copy of the
    // replay.
    d.testMode->drawPathObj = replay;  // the scene's mode template holds the template
    ASSERT_TRUE(d.net->StartLocalGame(EGameType::Testplay, EModeType::Test, kMap, kCourse));
    ASSERT_TRUE(d.world.RunUntil([&] { return d.State() == EGameState::Ready; }, 60.f, 0.02f));

    // The game's mode plays its own copy of the replay.
    DrawBallPath* played = ShotFlow::Of(d.world).PathReplay();
    ASSERT_NE(played, nullptr);
    EXPECT_NE(played, replay);
    // A path is stored first, so that the empty list after the reset shows a real clearing.
    played->SavePathInfo({Engine::Vector3{0, 1, 2}});
    d.Manager()->onReset.Invoke();
    EXPECT_TRUE(played->PathList().empty());
}

TEST_F(LocalGame, SingleplayRestartStartsAgainFromEnter) {
    ASSERT_TRUE(UntilReady());
    {
        World::Scope scope(d.world);
        d.Manager()->OnSingleplayRestart();
        // The state changes within the call itself, before any step. The wait for Ready below
        // therefore cannot end on the old turn.
        EXPECT_EQ(d.State(), EGameState::Enter);
    }
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    EXPECT_EQ(d.Manager()->RoundCount(), 0);
}

TEST_F(LocalGame, BackKeyClosesTheOpenPopupFirstThenAsksTheWayOut) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    auto* im = InterfaceManager::Instance();
    auto* popup = im->GetPopupComponent<ReturnMainPopup>();
    auto& input = d.world.GetSystem<Engine::Input>();
    // A press is only noted here; the next step acts on it.
    input.PressBackKey();
    d.Step();
    EXPECT_TRUE(popup->IsDisplayed());
    EXPECT_TRUE(im->IsDisplayedPopup());
    // The next press closes the question again.
    input.PressBackKey();
    d.Step();
    EXPECT_FALSE(popup->IsDisplayed());
    EXPECT_FALSE(im->IsDisplayedPopup());

    // Over another popup the key closes that one, and only that one.
    UI::UIPopup* timeOut = im->ShowPopup("timeOut", false);
    input.PressBackKey();
    d.Step();
    // One press does one thing: it closes the popup on top and does not go on to ask about
    // leaving.
    EXPECT_FALSE(timeOut->IsDisplayed());
    EXPECT_FALSE(popup->IsDisplayed());
    // TakeBackKey tells whether a press is still waiting. False means that the popups have used it
    // up.
    EXPECT_FALSE(input.TakeBackKey()) << "the popup stack took the key";

    d.Manager()->SetGameState(EGameState::End);
    input.PressBackKey();
    d.Step();
    EXPECT_FALSE(popup->IsDisplayed());
    // At the end of the game nothing in the match takes the press, so it is still there to be
    // fetched.
    EXPECT_TRUE(input.TakeBackKey()) << "after the game the key is the app's";
}

TEST_F(LocalGame, SkyTurnsAndWrapsAfterAFullCircle) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    float before = gm->SkyboxRunTime();
    // 4.5 degrees in 10 seconds is 0.45 a second, so a full circle takes 800 seconds.
    d.world.RunFor(10.f, d.world.time.fixedDeltaTime);
    EXPECT_NEAR(gm->SkyboxRunTime() - before, 4.5f, 0.05f);
    // Another 800 seconds bring the total above 360 degrees, so without the wrap the check below
    // would fail. The coarser step of 0.1 keeps this to about 8000 steps.
    d.world.RunFor(800.f, 0.1f);
    EXPECT_LT(gm->SkyboxRunTime(), 360.f);
    // The sky's material carries the turn for the renderer.
    EXPECT_FLOAT_EQ(Engine::RenderSettings::Of(d.world).skybox.GetFloat("_Rotation"),
                    gm->SkyboxRunTime());
}

}  // namespace

// The turn record's rule arithmetic and the equipped items of a golfer.
TEST(Golfer, ItemIdsWithoutARecord) {
    Device d{"items"};
    World::Scope scope(d.world);
    GameObject* g = MakeGolfer(d.world);
    Golfer* golfer = g->GetComponent<Golfer>();
    // Without item data the driver level falls back to "1" and the item ids are empty. The golfer
    // id is -1 until one is set.
    EXPECT_EQ(golfer->selectedDriverLevel(), "1");
    EXPECT_EQ(golfer->SelectedAvatarID(), "");
    EXPECT_EQ(golfer->SelectedDriverID(), "");
    EXPECT_EQ(golfer->SelectedGolfTeeID(), "");
    golfer->SetHasItemInfo("avatar_1", "driver_2", "3", "tee_4");
    EXPECT_EQ(golfer->selectedDriverLevel(), "3");
    EXPECT_EQ(golfer->SelectedGolfTeeID(), "tee_4");
    EXPECT_EQ(golfer->ID(), -1);
}

// Driver distances by upgrade level, as the catalog holds them.
struct UpgradeTable : MatchInventory {
    // Gives "driver_a" 530 at level 3 and 510 at level 1; other ids get 0.
    float GetItemUpgradeLevelDistance(const std::string& id, int level) const override {
        return id == "driver_a" ? 500.f + 10.f * level : 0.f;
    }
};

// Each turn's set-up gives the ball the stats of the golfer's own items, or the
// map's driver where the map forbids items.
TEST(GolferTurn, TheBallFliesWithTheGolfersDriverOrTheMapsOwn) {
    struct Case {
        bool itemsAllowed;
        const char* driver;
        const char* level;
        float distance;
    };
    // The expected distances differ by source: 450 can only come from the map, 530 and 510 only
    // from the table. The last case shows that an empty driver id does not hand the ball the
    // table's 0.
    const Case cases[] = {
        {false, "driver_a", "3", 450.f},  // items off: the map's driver distance
        {true, "driver_a", "3", 530.f},   // the driver at the golfer's level
        {true, "driver_a", "1", 510.f},
        {true, "", "1", 570.f},  // no driver equipped: the ball's own default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " level " + c.level);
        Device d{"items"};
        World::Scope scope(d.world);
        // Both map lists get the same values, so the result does not depend on which one the game
        // type reads. This has to happen before the game starts.
        for (auto* list : {&d.settings->mapInfoList, &d.settings->singleMapInfoList}) {
            (*list)[0].IsUsableItem = c.itemsAllowed;
            (*list)[0].driverDistance = 450.f;
        }
        MatchInventory::Install(d.world, std::make_unique<UpgradeTable>());
        GolfBallTemplate::Setup(*d.ballTemplate);  // the game's ball
        ASSERT_TRUE(d.net->StartLocalGame(EGameType::Testplay, EModeType::Test, kMap, kCourse));
        for (int i = 0; i < 3000 && d.State() != EGameState::Ready; ++i) d.Step();
        ASSERT_EQ(d.State(), EGameState::Ready);
        Golfer* golfer = d.OwnGolfer();
        ASSERT_NE(golfer, nullptr);
        golfer->SetHasItemInfo("", c.driver, c.level, "");
        // The first turn was set up on the way to Ready, before these items were given, so the
        // set-up runs again to bring them to the ball.
        golfer->SetupTurn();
        ASSERT_NE(golfer->Ball->Ability(), nullptr);
        EXPECT_FLOAT_EQ(golfer->Ball->Ability()->driverDistance, c.distance);
    }
}

namespace {

TEST_F(LocalGame, ReleasingAHeldPullOnTheOwnTurnShoots) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    Golfer* g = gm->CurrentGolfer();
    auto& input = d.world.GetSystem<Engine::Input>();
    // The position arrives as a fraction of the screen: 540 of 1080 gives 0.5, and 480 of 1920
    // gives 0.25.
    input.PointerDown(0, {540, 480});
    d.Step();
    ASSERT_FALSE(g->InputEvent()->inputs.empty());
    EXPECT_EQ(g->InputEvent()->inputs.back(), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(g->InputPosition(), (Vector2{0.5f, 0.25f}));

    // A weak pull is no shot: the input is reset without one.
    g->InputEvent()->pullingPower = {0, 0, 0.3f};
    input.PointerUp(0, {540, 480});
    d.Step();
    EXPECT_EQ(gm->GameState(), EGameState::Ready);
    EXPECT_EQ(g->InputEvent()->resets.back(), false);

    // The shot the ball will report has to be ready before the release that triggers it.
    g->Ball->scriptedShot = Record(55.f);
    input.PointerDown(0, {540, 480});
    d.Step();
    g->InputEvent()->pullingPower = {0, 0, 0.9f};
    input.PointerUp(0, {540, 480});
    d.Step();
    EXPECT_EQ(gm->GameState(), EGameState::Shooting);
    EXPECT_EQ(g->InputEvent()->resets.back(), true);
    EXPECT_EQ(g->setShootingCount, 1);
    EXPECT_TRUE(InterfaceManager::Instance()->GetUIComponent<UI::UIBallList>()->isShootUI);
}

TEST_F(LocalGame, ThirdPerfectShotAndEveryLaterOneReportTheAchievement) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    auto reports = [&] {
        return std::count(d.Account().calls.begin(), d.Account().calls.end(),
                          "ReportAchievement ThreePerfectShots 1");
    };
    // The perfect shots need not follow each other. The count runs 1, 1, 2, 3, 4, so the first
    // report comes with the fourth shot and the second with the fifth.
    const bool perfect[] = {true, false, true, true, true};
    const long expected[] = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i) {
        gm->OnShooting(EBallFlightType::Strait, perfect[i]);
        EXPECT_EQ(reports(), expected[i]) << "shot " << i;
    }
    EXPECT_EQ(gm->PerfectCount(), 4);
}

TEST_F(LocalGame, FairwayAchievementsByMap) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    for (int i = 0; i < 3; ++i) gm->OnFairway(true);
    gm->OnFairway(false);
    // The miss adds nothing and does not set the count back.
    EXPECT_EQ(gm->FairwayCount(), 3);
    EXPECT_TRUE(d.Account().Called("ReportAchievement ThreeFieldIn 1"));
    // Besides the general achievement, only the one for the map being played is reported.
    EXPECT_TRUE(d.Account().Called("ReportAchievement ThreeFieldInPalmPoint 1"));
    EXPECT_FALSE(d.Account().Called("ReportAchievement ThreeFieldInDiscovery 1"));
}

TEST_F(LocalGame, StoredSyncDataRestoresTheOpponentsShots) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    Golfer* own = gm->CurrentGolfer();
    // The stored dictionary is the opponent's: its "Your" is this device's golfer.
    gm->SetSyncData({{"Timer", "7.5"},
                     {"YourBallCountStatus", "True-False-True-"},
                     {"YourDistanceRecord", "250-480"},
                     {"MyDistanceRecord", ""}});
    EXPECT_EQ(gm->Timer(), 7.5f);
    // Each entry ends with a dash, so the last dash adds no fourth result.
    EXPECT_EQ(own->TurnInfo().IsFields, (std::vector<bool>{true, false, true}));
    // The record holds the best distance first and the total after the dash.
    EXPECT_EQ(own->TurnInfo().BestDistance(), 250);
    EXPECT_EQ(own->TurnInfo().TotalDistance(), 480);
    UI::GameHUD* hud = d.HUD();
    EXPECT_EQ(hud->profileList[0].textDistanceValue1->text, "250");
    EXPECT_EQ(hud->profileList[0].textDistanceValue2->text, "480");
    using Dot = UI::GameHUD::ECountColor;
    // Green is a hit, red a miss, and yellow a turn not played yet.
    EXPECT_EQ(hud->DotColor(0, 0), Dot::Green);
    EXPECT_EQ(hud->DotColor(0, 1), Dot::Red);
    EXPECT_EQ(hud->DotColor(0, 2), Dot::Green);
    EXPECT_EQ(hud->DotColor(0, 3), Dot::Yellow);

    // A damaged record changes nothing; a bad number keeps the field.
    gm->SetSyncData({{"YourDistanceRecord", "300"}, {"Timer", "soon"}});
    // "300" has no second part, so the whole record is ignored and 250 stays.
    EXPECT_EQ(own->TurnInfo().BestDistance(), 250);
    // The timer does not keep its old 7.5: text that is no number sets it to 0.
    EXPECT_EQ(gm->Timer(), 0.f);
    gm->SetSyncData({{"YourDistanceRecord", "x-490"}});
    // The two halves are read separately. "x" leaves the best distance alone, while 490 still
    // replaces the total.
    EXPECT_EQ(own->TurnInfo().BestDistance(), 250);
    EXPECT_EQ(own->TurnInfo().TotalDistance(), 490);
}

TEST_F(LocalGame, SyncDataIsStoredAsTheDictionaryRecord) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    // Each call appends its result and a dash to the text, so true and then false give
    // "True-False-".
    gm->SetBallCountStatus(true);
    gm->SetBallCountStatus(false);
    gm->SetDicSyncData("MyDistanceRecord", "250-480");
    gm->SetTimer(12.5f);
    bool stored = false;
    gm->UpdatePlayFabSyncData([&] { stored = true; });
    EXPECT_TRUE(stored);
    // The record is two parallel lists, where each value belongs to the key at the same place. The
    // keys come in alphabetical order, and those never set are still written, with empty values.
    EXPECT_TRUE(d.Account().Called(
        "UpdateSyncData {\"keys\":[\"MyBallCountStatus\",\"MyDistanceRecord\",\"Timer\","
        "\"YourBallCountStatus\",\"YourBallItemID\",\"YourDistanceRecord\"],\"values\":"
        "[\"True-False-\",\"250-480\",\"12.5\",\"\",\"\",\"\"]}"));
}

TEST_F(LocalGame, MissingGolferAtATurnChangeEndsTheGameAsADropWin) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    // Empties the only place in the golfer list, so the turn change finds nobody to play.
    gm->SetSwitchGolfer(0, nullptr);
    gm->ChangeTurn();
    EXPECT_TRUE(d.world.log.Contains("golferList is 0 Null"));
    EXPECT_EQ(gm->GameState(), EGameState::End);
    EXPECT_TRUE(gm->IsDropGame);
    EXPECT_TRUE(gm->IsDropWin);
}

TEST_F(LocalGame, DroppedOpponentAfterTheEndSwitchesTheResultScreen) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    // The game has to be over before the drop: a result that already stands is not turned into a
    // win by the opponent's leaving, and only the reward screen changes.
    gm->SetGameState(EGameState::End);
    gm->OnDropOtherPlayer();
    EXPECT_FALSE(gm->IsDropWin);
    EXPECT_TRUE(InterfaceManager::Instance()->GetUIComponent<UI::UIRewardScreen>()->disconnectView);
}

TEST_F(LocalGame, EmptyTeeNameShowsTheErrorAndLeadsBackToTheMainScene) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    // An empty tee name makes the course impossible to enter, which the player learns from a
    // popup. Confirming it is what leads out.
    gm->RpcEnterScene("");
    d.Step();
    auto* error = InterfaceManager::Instance()->GetPopupComponent<UI::ErrorPopup>();
    ASSERT_TRUE(error->IsDisplayed());
    EXPECT_EQ(error->GetMessage(), "Failed Game Setting");
    error->OnConfirmButtonClick();
    // The confirm only asks for the way back; the main scene is in place after two steps.
    d.Step();
    d.Step();
    EXPECT_EQ(d.world.sceneManager().GetActiveScene().name(), NetworkManager::MainSceneName);
    EXPECT_TRUE(d.Account().Called("SetPlayedGame"));
    EXPECT_FALSE(d.net->isServerActive());
    // The manager and the game's mode went with the course.
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::GameMode(), nullptr);
}

TEST_F(LocalGame, HostRepeatsItsWindDrawSoNoDeviceKeepsItsOwn) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    // Clears the marks left by the start, so that later bits come from this test.
    gm->ClearAllDirtyBits();
    // A draw equal to the last wind still goes out.
    MapDetaile* map = d.settings->MapDetaile();
    ASSERT_NE(map, nullptr);
    // Equal limits and a single allowed direction leave the draw only one possible result, the
    // vector (1, 3, 0).
    map->minWindPower = map->maxWindPower = 3;
    map->usableWindDirect =
        UsableWindDirection{false, false, false, false, false, true, false, false};
    // Hands the changed map values to the wind display before the first draw.
    d.HUD()->WindComp->SetupAttribute();
    gm->UpdateWindInfo();
    // The first draw has set the wind and its bit. With the bit cleared, the second draw brings
    // the same value, and only a forced mark can set the bit again.
    gm->ClearAllDirtyBits();
    gm->UpdateWindInfo();
    EXPECT_EQ(gm->WindVector(), (Vector3{1, 3, 0}));
    EXPECT_NE(gm->syncVarDirtyBits() & GameManager::kWindBit, 0u);
}

}  // namespace

// The tutorial never counts the turn down and never offers the way out.
TEST(TutorialGame, TimerStandsAndBackKeyIsIgnored) {
    Device d{"tutorial"};
    World::Scope scope(d.world);
    // The mode list needs an entry for the tutorial before the game can start with it; the
    // fixture's own mode serves here.
    d.settings->modeList.push_back({EModeType::Tutorial, d.mode, ""});
    ASSERT_TRUE(d.net->StartLocalGame(EGameType::Tutorial, EModeType::Tutorial, kMap, kCourse));
    ASSERT_TRUE(d.world.RunUntil([&] { return d.State() == EGameState::Ready; }, 10.f,
                                 d.world.time.fixedDeltaTime));
    GameManager* gm = d.Manager();
    float start = gm->Timer();
    d.world.GetSystem<Engine::Input>().PressBackKey();
    // 30 seconds are well beyond the 15 of a turn and its one extra second, so a running timer
    // would have ended the turn. The pressed key has the same time to open a popup.
    d.world.RunFor(30.f, d.world.time.fixedDeltaTime);
    EXPECT_EQ(gm->Timer(), start);
    EXPECT_EQ(gm->GameState(), EGameState::Ready);
    EXPECT_FALSE(InterfaceManager::Instance()->GetPopupComponent<ReturnMainPopup>()->IsDisplayed());
}

// A golfer whose participant is not connected offers only the way out.
TEST_F(LocalGame, GolferWithoutItsParticipantOffersOnlyTheWayOut) {
    ASSERT_TRUE(UntilReady());
    World::Scope scope(d.world);
    Golfer* stray = MakeGolfer(d.world)->GetComponent<Golfer>();
    // No participant has the id 3, so the lookup during Initialize comes up empty and the notice
    // appears.
    stray->SetGolferId(3);
    stray->Initialize();
    EXPECT_TRUE(d.world.log.Contains("Connected Player 3 is Null"));
    auto* notice = InterfaceManager::Instance()->GetPopupComponent<UI::NoticePopup>();
    ASSERT_TRUE(notice->IsDisplayed());
    // Without a button to refuse, confirming is the only answer, and it leads back to the main
    // scene.
    EXPECT_FALSE(notice->RefuseButtonShown());
    notice->OnYesButtonClick();
    d.Step();
    d.Step();
    EXPECT_EQ(d.world.sceneManager().GetActiveScene().name(), NetworkManager::MainSceneName);
}
