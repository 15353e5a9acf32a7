/*
 * Checks the 1-vs-1 mode from the shots through the reward request to the result screen. The
 * fixture puts that mode into the settings before it starts a local game, then ends turns directly
 * with a distance and a field. The device's account records its calls as text and holds back the
 * reward replies, so a test can count requests, let the waiting time run out or answer late. There
 * is no opposing golfer, so an own total above zero wins against nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/EffectManager.h"
#include "game/modes/MultiplayMode.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIRewardScreen.h"
#include "tests/common/MatchFixture.h"

using namespace MatchFixture;

namespace {

// A 1-vs-1 mode running on one device; the account answers the reward
// requests only when the test says so.
struct OneVsOne : ::testing::Test {
    Device d{"multiplay"};
    MultiplayMode* mode = nullptr;
    Golfer* golfer = nullptr;

    void SetUp() override {
        World::Scope scope(d.world);
        // A course opened directly plays the test type's mode: here the 1-vs-1 one.
        for (auto& detail : d.settings->modeList) detail.mode = d.mode;
        ASSERT_TRUE(d.net->StartLocalGame(EGameType::Testplay, EModeType::Test, kMap, kCourse));
        ASSERT_TRUE(d.world.RunUntil([&] { return d.State() == EGameState::Ready; }, 60.f, 0.02f));
        // The cast gives null if the game runs another kind of mode, and the check below then
        // stops the test before any of its steps use the pointer.
        mode = dynamic_cast<MultiplayMode*>(RunningMode());
        ASSERT_NE(mode, nullptr);
        golfer = d.Manager()->CurrentGolfer();
        ASSERT_NE(golfer, nullptr);
    }
    void EndTurn(float yards, EFieldType field) {
        mode->SetCurrentTurnCount(mode->currentTurnCount + 1);
        mode->OnTurnEnd(golfer, yards, field, false);
    }
    int Count(const std::string& prefix) {
        const auto& calls = d.Account().calls;
        // rfind with position 0 matches only at the start of a call. The prefix "GetReward"
        // therefore counts wins and other results together, while "GetReward win" counts the wins
        // alone.
        return static_cast<int>(std::count_if(
            calls.begin(), calls.end(), [&](const auto& c) { return c.rfind(prefix, 0) == 0; }));
    }
    UI::UIRewardScreen* Reward() {
        return InterfaceManager::Instance()->GetUIComponent<UI::UIRewardScreen>("reward");
    }
    UI::UIPopup* TurnPopup() { return InterfaceManager::Instance()->GetPopup("turn"); }
};

TEST_F(OneVsOne, FourShotsWithTheWindDrawnAgainOnlyBeforeTheThirdThenTheReward) {
    World::Scope scope(d.world);
    GameManager* gm = d.Manager();
    auto* avatar = dynamic_cast<UI::UIAvatar*>(d.HUD()->Avatar());
    ASSERT_NE(avatar, nullptr);
    // The two indexes must differ, or the check at the end could not tell a switch back to the own
    // caddie from no change.
    avatar->myAvatarIndex = 0;
    avatar->otherAvatarIndex = 1;
    std::vector<Vector3> winds;
    for (int shot = 1; shot <= 4; ++shot) {
        SCOPED_TRACE(shot);
        // Taken before the shot, so winds[2] is the wind the third shot is played in. The checks
        // below expect one wind for shots 1 and 2 and another for shots 3 and 4.
        winds.push_back(gm->WindVector());
        EndTurn(200, EFieldType::Fairway);
        // After the fourth shot the game has ended and no further turn becomes ready, so only the
        // first three wait.
        if (shot < 4) {
            ASSERT_TRUE(
                d.world.RunUntil([&] { return d.State() == EGameState::Ready; }, 3.f, 0.02f));
            EXPECT_EQ(Count("GetReward"), 0);
        }
    }
    EXPECT_EQ(winds[1], winds[0]);
    EXPECT_NE(winds[2], winds[1]);
    EXPECT_EQ(winds[3], winds[2]);
    EXPECT_EQ(d.State(), EGameState::End);
    EXPECT_TRUE(d.Account().Called("UpdatePlayerState GameResult"));
    // One golfer of 800 yards against none: a win, asked for once.
    EXPECT_EQ(Count("GetReward"), 1);
    EXPECT_EQ(Count("GetReward win"), 1);
    EXPECT_TRUE(mode->isMyWin);
    EXPECT_TRUE(d.Account().Called("ReportAchievement Win1vs1 1"));
    EXPECT_TRUE(d.Account().Called("ReportAchievement WinWithoutBallItem 1"));
    // The end shows this player's caddie, whoever shot last.
    avatar->currentAvatarIndex = avatar->otherAvatarIndex;
    // The condition is never true, so this simply lets two seconds of game time pass; the result
    // is of no interest.
    d.world.RunUntil([] { return false; }, 2.f, 0.02f);
    EXPECT_EQ(avatar->currentAvatarIndex, avatar->myAvatarIndex);
}

TEST_F(OneVsOne, TheTotalsOrTheDropFlagDecideTheResult) {
    World::Scope scope(d.world);
    struct Case {
        int own;
        bool drop, dropWin, full;
        bool won, draw, rewardFull;
        const char* request;
    };
    // Without a drop the own total is compared with zero: 512 wins and 0 draws. With a drop the
    // total is ignored, so 0 can win and 512 can lose. The full reward box reaches the screen in
    // the winning case but not in the draw, though the account reports it full in both.
    const Case cases[] = {
        {512, false, false, true, true, false, true, "GetReward win"},
        // Nothing against nothing is a draw: not won, and never a full box row.
        {0, false, false, true, false, true, false, "GetReward -"},
        // A drop scores by its flag alone.
        {0, true, true, false, true, false, false, "GetReward win"},
        {512, true, false, false, false, false, false, "GetReward -"},
    };
    UI::UIRewardScreen* screen = Reward();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + (c.drop ? " drop" : ""));
        // Cleared for each case, so that the count below sees this case's request alone.
        d.Account().calls.clear();
        d.Account().rewardBoxFull = c.full;
        golfer->TurnInfo().totalDistance = c.own;
        mode->GetReward(c.drop, c.dropWin);
        EXPECT_EQ(mode->isMyWin, c.won);
        EXPECT_EQ(screen->myWin, c.won);
        EXPECT_EQ(screen->draw, c.draw);
        EXPECT_EQ(screen->isRewardFull, c.rewardFull);
        EXPECT_EQ(screen->isRewardShow, c.won);
        EXPECT_EQ(Count(c.request), 1);
        // No reply has been given, so the mode goes on waiting even when the result is not a win.
        EXPECT_TRUE(mode->IsWaitingReward());
    }
}

TEST_F(OneVsOne, ALongDriveIntoTheWaterScoresNothingButCounts) {
    World::Scope scope(d.world);
    EndTurn(560, EFieldType::Hazard);
    EXPECT_EQ(golfer->TurnInfo().totalDistance, 0);
    // The achievement goes by the yards of the shot, not by the scored distance, which is 0 in the
    // water. Together with the second shot this puts the limit above 550 and at no more than 560
    // yards.
    EXPECT_TRUE(d.Account().Called("ReportAchievement LongDrive 1"));
    d.Account().calls.clear();
    ASSERT_TRUE(d.world.RunUntil([&] { return d.State() == EGameState::Ready; }, 3.f, 0.02f));
    EndTurn(550, EFieldType::Fairway);
    EXPECT_FALSE(d.Account().Called("ReportAchievement LongDrive 1"));
}

TEST_F(OneVsOne, TheWatchdogResendsOnceAndTheResultScreenOpensOnce) {
    World::Scope scope(d.world);
    mode->maxTurnCount = 1;
    EndTurn(300, EFieldType::Fairway);
    ASSERT_EQ(d.State(), EGameState::End);
    ASSERT_EQ(Count("GetReward"), 1);
    const float ended = d.world.time.time;
    // No reply: the disconnect message at 15 s, the resend as a win 3 s later.
    ASSERT_TRUE(d.world.RunUntil(
        [&] { return TurnPopup()->IsDisplayed() && d.world.time.time - ended > 10; }, 16.f, 0.02f));
    // The 0.05 leaves room for the steps of 0.02 seconds in which the world advances.
    EXPECT_GE(d.world.time.time - ended, MultiplayMode::RewardWait - 0.05f);
    EXPECT_EQ(TurnPopup()->GetMessage(), "Your opponent has disconnected");
    ASSERT_TRUE(d.world.RunUntil([&] { return Count("GetReward") == 2; }, 4.f, 0.02f));
    EXPECT_GE(d.world.time.time - ended,
              MultiplayMode::RewardWait + MultiplayMode::RewardRetryWait - 0.05f);
    EXPECT_EQ(d.Account().calls.back(), "GetReward win " + std::string(kMap) + " -");
    // The resend ends the waiting by itself, although neither request has been answered yet.
    EXPECT_FALSE(mode->IsWaitingReward());
    // Nothing more is resent.
    d.world.RunUntil([] { return false; }, 20.f, 0.05f);
    EXPECT_EQ(Count("GetReward"), 2);

    // Both replies arrive: the first is taken, the second changes nothing (no second
    // fairway-point grant), and the screen opens once.
    UI::UIRewardScreen* screen = Reward();
    // A copy, so the list stays as it is here whatever the replies set off in the account.
    auto replies = d.Account().rewardReplies;
    ASSERT_EQ(replies.size(), 2u);
    // The two replies carry different scores, so the 120 and 80 checked below prove that the first
    // one was kept.
    replies[0]({{"score", 120}, {"otherScore", 80}});
    replies[1]({{"score", 999}, {"otherScore", 999}});
    d.world.RunUntil([] { return false; }, 1.f, 0.02f);
    EXPECT_EQ(Count("AddRewardPoint 1"), 1);
    EXPECT_EQ(screen->screenUpdates, 1);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_EQ(screen->myScore, 120);
    EXPECT_EQ(screen->otherScore, 80);
}

TEST(MultiplayModeTables, LandingEffectsAndMapAchievements) {
    // Unlike test play, this mode gives Road and Rock effects of their own instead of "ob".
    const std::pair<EFieldType, const char*> effects[] = {
        {EFieldType::Hazard, "hazard"},    {EFieldType::Fairway, "fairway"},
        {EFieldType::Fairway2, "fairway"}, {EFieldType::Rough, "rough"},
        {EFieldType::Road, "road"},        {EFieldType::Bunker, "bunker"},
        {EFieldType::Rock, "rock"},        {EFieldType::None, "ob"},
    };
    for (auto [field, effect] : effects) EXPECT_STREQ(MultiplayMode::LandingEffect(field), effect);
    // The space is dropped and "10Wins" added, so "Palm Point" gives "PalmPoint10Wins". A map
    // without such an achievement gives an empty name.
    EXPECT_EQ(MultiplayMode::MapAchievement("Palm Point"), "PalmPoint10Wins");
    EXPECT_EQ(MultiplayMode::MapAchievement("Discovery"), "Discovery10Wins");
    EXPECT_EQ(MultiplayMode::MapAchievement("Practice"), "");
}

}  // namespace
