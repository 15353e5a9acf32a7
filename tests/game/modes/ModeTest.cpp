/*
 * Plays turns in a running test-play game and checks how the mode and its rule objects score them.
 * The fixture starts a local game, runs the world until the state is Ready and keeps the mode and
 * golfer; a test then picks a rule with UseRule and feeds finished shots through EndTurn, without
 * any ball flight. Results are read from the golfer's turn info, the popups, the HUD and the
 * manager's sync data. Time passes only while RunUntil runs, so timed effects need that call to
 * show.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

#include "game/core/EffectManager.h"
#include "game/modes/TotalDriveRule.h"
#include "game/modes/VantorRule.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"
#include "tests/common/MatchFixture.h"

using namespace MatchFixture;

namespace {

// A test-play game on one device, run until its golfer may shoot; the mode is
// the running copy with the settings' rule objects.
struct RunningGame : ::testing::Test {
    Device d{"modes"};
    Mode* mode = nullptr;
    Golfer* golfer = nullptr;

    void SetUp() override {
        // This scope ends with SetUp, which is why every test opens its own before it touches the
        // game.
        World::Scope scope(d.world);
        ASSERT_TRUE(d.net->StartLocalGame(EGameType::Testplay, EModeType::Test, kMap, kCourse));
        ASSERT_TRUE(d.world.RunUntil([&] { return d.State() == EGameState::Ready; }, 60.f, 0.02f));
        mode = RunningMode();
        ASSERT_NE(mode, nullptr);
        golfer = d.Manager()->CurrentGolfer();
        ASSERT_NE(golfer, nullptr);
        // Far more shots than a case plays: no case ends the game.
        mode->maxTurnCount = 100;
    }
    void UseRule(ERuleType type) {
        mode->SetRule(d.settings->GetRule(type));
        // The running totals live in the turn info. Without this reset a case would start from the
        // last one's result, such as the 255 left by the LongHit shots before the single drive of
        // 249.5.
        golfer->TurnInfo().Reset();
    }
    UI::UIPopup* Popup(const char* id) { return InterfaceManager::Instance()->GetPopup(id); }
    // Scores a turn as the match flow does: the shot counter first.
    void EndTurn(float yards, EFieldType field, bool timeOut = false) {
        mode->SetCurrentTurnCount(mode->currentTurnCount + 1);
        if (timeOut)
            mode->OnTimeOut(golfer);
        else
            mode->OnTurnEnd(golfer, yards, field, false);
    }
};

TEST_F(RunningGame, TheRuleObjectsAreFoundByName) {
    World::Scope scope(d.world);
    EXPECT_NE(dynamic_cast<VantorRule*>(d.settings->GetRule(ERuleType::LongHit)), nullptr);
    EXPECT_NE(dynamic_cast<TotalDriveRule*>(d.settings->GetRule(ERuleType::AddOn)), nullptr);
    EXPECT_EQ(d.settings->GetRule(ERuleType::None), nullptr);
    // Test play always plays the rule AddOn.
    EXPECT_EQ(mode->RuleType(), ERuleType::AddOn);
}

TEST_F(RunningGame, OnlyAFieldInShotScoresItsDistanceAndShowsIt) {
    World::Scope scope(d.world);
    struct Case {
        EFieldType field;
        bool fieldIn;
        bool fairway;
        const char* effect;
    };
    // Scoring and effect are separate answers: Road and Rock count as in and keep their distance,
    // yet they play "ob" like a ball out of bounds.
    const Case cases[] = {
        {EFieldType::Fairway, true, true, "fairway"},
        {EFieldType::Fairway2, true, true, "fairway"},
        {EFieldType::Rough, true, false, "rough"},
        {EFieldType::Road, true, false, "ob"},
        {EFieldType::Bunker, true, false, "bunker"},
        {EFieldType::Rock, true, false, "ob"},
        {EFieldType::Hazard, false, false, "hazard"},       // water
        {EFieldType::None, false, false, "ob"},             // out of bounds
        {static_cast<EFieldType>(16), false, false, "ob"},  // grass
        {static_cast<EFieldType>(19), false, false, "ob"},  // asphalt
    };
    UI::UIPopup* distance = Popup("distance");
    ASSERT_NE(distance, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.field));
        golfer->TurnInfo().Reset();
        // Hidden before the turn, so that a popup seen afterwards can only come from this shot.
        distance->Hide(false);
        EndTurn(231.4f, c.field);
        EXPECT_EQ(golfer->TurnInfo().IsFields, std::vector<bool>{c.fieldIn});
        // The total is in whole yards: 231.4 becomes 231, and a field that is out adds 0.
        EXPECT_EQ(golfer->TurnInfo().totalDistance, c.fieldIn ? 231 : 0);
        EXPECT_EQ(golfer->TurnInfo().inFairwayCount, c.fairway ? 1 : 0);
        EXPECT_EQ(distance->IsDisplayed(), c.fieldIn);
        if (c.fieldIn) {
            EXPECT_EQ(distance->GetMessage(), "231 YARD");
        }
        EXPECT_STREQ(TestMode::LandingEffect(c.field), c.effect);
        // The HUD shows the own golfer's best and total in slot 0.
        EXPECT_EQ(d.HUD()->profileList[0].textDistanceValue2->text, c.fieldIn ? "231" : "0");
        // This call keeps the fraction, so the rounding to 231 happens elsewhere.
        EXPECT_EQ(Mode::GetDistanceByField(c.field, 231.4f), c.fieldIn ? 231.4f : 0.f);
    }
}

TEST_F(RunningGame, RulesAddUpOrKeepTheLongestWithHalvesToEven) {
    World::Scope scope(d.world);
    struct Case {
        ERuleType rule;
        std::vector<float> shots;
        int total, best;
        const char* lastPopup;
    };
    // AddOn sums the shots, 240 + 255 + 255 = 750, while LongHit keeps the longest as the total.
    // Under LongHit bestDistance holds the last shot, so 240, 255, 250 end as 255 and 250. Halves
    // go to the even neighbour: 249.5 and 250.5 both give 250, and 251.5 gives 252. The three
    // together make 752, whether the shots are rounded first (250 + 250 + 252) or their sum of
    // 751.5 is.
    const Case cases[] = {
        {ERuleType::AddOn, {240, 255, 255}, 750, 255, "255 YARD"},
        {ERuleType::LongHit, {240, 255, 250}, 255, 250, "250 YARD"},
        {ERuleType::AddOn, {249.5f}, 250, 250, "250 YARD"},
        {ERuleType::AddOn, {250.5f}, 250, 250, "250 YARD"},
        {ERuleType::AddOn, {251.5f}, 252, 252, "252 YARD"},
        {ERuleType::AddOn, {249.5f, 250.5f, 251.5f}, 752, 252, "252 YARD"},
        {ERuleType::LongHit, {251.5f, 250.5f}, 252, 250, "250 YARD"},
        // A shorter drive after a longer one leaves the best under AddOn.
        {ERuleType::AddOn, {300, 120}, 420, 300, "120 YARD"},
    };
    UI::UIPopup* distance = Popup("distance");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.rule)) + " " + std::to_string(c.shots.size()));
        UseRule(c.rule);
        EXPECT_EQ(mode->RuleType(), c.rule);
        for (float yards : c.shots) {
            distance->Hide(false);
            EndTurn(yards, EFieldType::Fairway);
        }
        EXPECT_EQ(golfer->TurnInfo().totalDistance, c.total);
        EXPECT_EQ(golfer->TurnInfo().bestDistance, c.best);
        EXPECT_EQ(distance->GetMessage(), c.lastPopup);
    }
}

TEST_F(RunningGame, AddOnWritesTheRecordUnderTheSideWhoseTurnItIs) {
    World::Scope scope(d.world);
    UseRule(ERuleType::AddOn);
    for (float yards : {240.f, 255.f, 255.f}) EndTurn(yards, EFieldType::Rough);
    GameManager* gm = d.Manager();
    // The key depends on whose turn it is, so the checks below hold only while it is this
    // player's. The record is the best drive, a dash and the total.
    ASSERT_TRUE(gm->IsMyTurn());
    EXPECT_EQ(gm->dicSyncData["MyDistanceRecord"], "255-750");
    EXPECT_EQ(gm->dicSyncData["YourDistanceRecord"], "");
    // LongHit keeps no record.
    gm->dicSyncData["MyDistanceRecord"] = "";
    UseRule(ERuleType::LongHit);
    EndTurn(200, EFieldType::Fairway);
    EXPECT_EQ(gm->dicSyncData["MyDistanceRecord"], "");
}

TEST_F(RunningGame, ATimeOutIsAMissedShotThatCounts) {
    World::Scope scope(d.world);
    UseRule(ERuleType::AddOn);
    EndTurn(200, EFieldType::Fairway);
    UI::UIPopup* distance = Popup("distance");
    distance->Hide(false);
    // With the last argument true EndTurn calls OnTimeOut, which gets neither the distance nor the
    // field.
    EndTurn(0, EFieldType::None, true);
    EXPECT_FALSE(golfer->Ball && golfer->Ball->gameObject().activeSelf());
    // The missed shot still adds an entry, a false one, so the list stays as long as the number of
    // turns played.
    EXPECT_EQ(golfer->TurnInfo().IsFields, (std::vector<bool>{true, false}));
    EXPECT_EQ(golfer->TurnInfo().totalDistance, 200);
    EXPECT_EQ(mode->currentTurnCount, 2);
    EXPECT_FALSE(distance->IsDisplayed());
    UI::UIPopup* timeOut = Popup("timeOut");
    EXPECT_TRUE(timeOut->IsDisplayed());
    // Shown for two seconds.
    EXPECT_TRUE(d.world.RunUntil([&] { return !timeOut->IsDisplayed(); }, 2.5f, 0.02f));
    EXPECT_GE(d.world.time.time, 2.f);
}

TEST_F(RunningGame, TestPlayPassesTheTurnWithANewWindAfterTwoSecondsAndStopsAfterTheLastShot) {
    World::Scope scope(d.world);
    mode->maxTurnCount = 2;
    // Copied before the shot, because the turn's end draws the new wind at once and not after the
    // two-second wait.
    Vector3 wind = d.Manager()->WindVector();
    GameManager* gm = d.Manager();
    EndTurn(200, EFieldType::Fairway);
    EXPECT_NE(gm->WindVector(), wind);
    float ended = d.world.time.time;
    // The turn timer runs on until the turn change sets it to the full turn again.
    ASSERT_TRUE(d.world.RunUntil([&] { return gm->Timer() < kTurnTime - 1; }, 3.f, 0.02f));
    ASSERT_TRUE(d.world.RunUntil([&] { return gm->Timer() >= kTurnTime - 0.05f; }, 3.f, 0.02f));
    EXPECT_GE(d.world.time.time - ended, 2.f);
    EXPECT_EQ(d.State(), EGameState::Ready);
    // This shot raises the counter to 2, the limit set above, and the state is End as soon as the
    // call returns.
    EndTurn(180, EFieldType::Fairway);
    EXPECT_EQ(d.State(), EGameState::End);
}

}  // namespace
