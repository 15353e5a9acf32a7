// The result screen at the end of a whole game against the computer, with the player's account
// on the embedded back-end: what it shows against what the back-end decided, then its buttons.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/core/TurnInfo.h"
#include "game/net/AIPlayer.h"
#include "game/net/NetworkManager.h"
#include "game/shop/MatchResultScreen.h"
#include "game/ui/InterfaceManager.h"
#include "tests/common/HeadlessComputerGame.h"

namespace {

using Vantor::UI::MatchResultScreen;

struct MatchResult : ::testing::Test, HeadlessComputerGame {
    // Plays a 1-vs-1 map to its end and waits for the screen to fill.
    MatchResultScreen* PlayGame() {
        course = "PalmPoint";
        EXPECT_EQ(Start(true), "");
        Engine::World::Scope scope(world);
        player = PlayerData::InstanceOrNull();
        if (!player) return nullptr;
        ratingBefore = player->playerInfoData.score;
        computerBefore = ai->Info().score;
        if (!PlayToEnd()) return nullptr;
        auto* screen =
            Vantor::InterfaceManager::Instance()->GetUIComponent<MatchResultScreen>("reward");
        if (!screen) return nullptr;
        if (!world.RunUntil([&] { return screen->screenUpdates > 0; }, 30.f, 0.02f)) return nullptr;
        return screen;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& g) {
        return g && g->activeInHierarchy();
    }
    // Two shown rectangles on the screen share some area.
    static bool Overlap(const Engine::GameObject& a, const Engine::GameObject& b) {
        const auto p = a.GetComponent<Engine::RectTransform>()->GetWorldCorners();
        const auto q = b.GetComponent<Engine::RectTransform>()->GetWorldCorners();
        return p[0].x < q[2].x && q[0].x < p[2].x && p[0].y < q[2].y && q[0].y < p[2].y;
    }
    static void Click(const Engine::Ref<Engine::GameObject>& g) {
        g->GetComponent<Engine::Button>()->onClick.Invoke();
    }
    PlayerData* player = nullptr;
    int ratingBefore = 0, computerBefore = 0;
};

TEST_F(MatchResult, TheScreenCountsToTheBackEndsRatingsAndEndsOnItsButtons) {
    MatchResultScreen* screen = PlayGame();
    ASSERT_NE(screen, nullptr);
    Engine::World::Scope scope(world);
    Vantor::GameManager* gm = Manager();
    const int own = gm->GetOwnerGolfer()->TurnInfo().totalDistance;
    const int other = gm->GetOtherGolfer()->TurnInfo().totalDistance;
    ASSERT_NE(own, other);
    const bool won = own > other;
    const auto& mine = screen->playerUIProp[0];
    const auto& theirs = screen->playerUIProp[1];
    // Before the count: the ratings the players came with, the pot of two fees of 100.
    EXPECT_EQ(mine.scoreText->text, std::to_string(ratingBefore));
    EXPECT_EQ(theirs.scoreText->text, std::to_string(computerBefore));
    EXPECT_EQ(screen->rewardCoinText->text, "200");
    EXPECT_EQ(mine.distanceText->text, std::to_string(own) + " YDS");
    EXPECT_EQ(theirs.distanceText->text, std::to_string(other) + " YDS");
    EXPECT_EQ(theirs.nameText->text, ai->Info().name);
    EXPECT_EQ(Shown(mine.winnerImageObj), won);
    EXPECT_EQ(Shown(theirs.winnerImageObj), !won);
    EXPECT_FALSE(Shown(screen->drawImage));
    EXPECT_FALSE(Shown(screen->bottomButtonObj));

    // After the count the columns read the back-end's new ratings, which the participants
    // now carry; the pot has gone to the winner and the chest shows for a win only.
    ASSERT_TRUE(world.RunUntil([&] { return Shown(screen->bottomButtonObj); }, 15.f, 0.02f));
    EXPECT_EQ(mine.scoreText->text, std::to_string(player->playerInfoData.score));
    EXPECT_EQ(screen->resultMyScore, player->playerInfoData.score);
    EXPECT_EQ(theirs.scoreText->text, std::to_string(screen->resultOtherScore));
    EXPECT_EQ(ai->Info().score, screen->resultOtherScore);
    EXPECT_EQ(screen->rewardCoinText->text, "0");
    EXPECT_EQ(screen->rewardChestImage->gameObject().activeSelf(), won);
    EXPECT_EQ(player->todayWin, won ? 1 : 0);
    EXPECT_TRUE(Shown(screen->rematchButtonObj));

    // The computer does not play again: the rematch button does nothing, and a few seconds
    // later the computer has left and only the way back remains, centred.
    Click(screen->rematchButtonObj);
    EXPECT_FALSE(Vantor::NetworkManager::Instance()->GetOwnerPlayer()->RematchReady());
    // A tap beside the buttons leaves only once the opponent has left.
    const Engine::Ref<Engine::GameObject> anywhere(&screen->gameObject());
    Click(anywhere);
    world.RunFor(0.5f, 0.05f);
    EXPECT_NE(world.sceneManager().GetActiveScene().name(), Vantor::NetworkManager::MainSceneName);
    ASSERT_TRUE(world.RunUntil([&] { return Shown(screen->speechBubbleObj); }, 10.f, 0.05f));
    EXPECT_FALSE(Shown(screen->rematchButtonObj));
    EXPECT_FALSE(Shown(screen->rematchBubbleObj));
    EXPECT_FLOAT_EQ(screen->backButtonRectTr->anchoredPosition().x, 0);
    // The bubble covers neither player's picture, name or badge, the chest nor the way back.
    Engine::Canvas::ForceUpdateCanvases(world);
    std::vector<const Engine::GameObject*> covered = {&screen->backButtonRectTr->gameObject(),
                                                      &screen->rewardChestImage->gameObject()};
    for (const auto& column : screen->playerUIProp)
        for (const Engine::GameObject* g :
             {&column.pictureFrame->gameObject(), &column.pictureImage->gameObject(),
              &column.nameText->gameObject(), column.winnerImageObj.Get()})
            covered.push_back(g);
    for (const Engine::GameObject* g : covered)
        EXPECT_FALSE(Overlap(*screen->speechBubbleObj, *g)) << g->name;

    Click(Engine::Ref<Engine::GameObject>(&screen->backButtonRectTr->gameObject()));
    ASSERT_TRUE(world.RunUntil(
        [&] { return world.sceneManager().GetActiveScene().name() == Vantor::NetworkManager::MainSceneName; },
        10.f, 0.05f));
}

// Equal totals, as the mode gives them to the screen: nobody wins, the pot goes to both, no
// chest, the entry fee is asked back and the computer leaves after a while.
TEST_F(MatchResult, ADrawShowsNoWinnerAndAsksTheFeeBack) {
    MatchResultScreen* screen = PlayGame();
    ASSERT_NE(screen, nullptr);
    Engine::World::Scope scope(world);
    const int refunds = player->SendCount("ReturnEntryFee");
    screen->gameObject().SetActive(false);
    screen->SetMyWin(false, true);
    screen->isRewardFull = false;
    screen->isRewardShow = false;
    screen->gameObject().SetActive(true);
    screen->OnUpdateScreen(ratingBefore, computerBefore, false);
    EXPECT_EQ(player->SendCount("ReturnEntryFee"), refunds + 1);
    EXPECT_TRUE(Shown(screen->drawImage));
    for (const auto& column : screen->playerUIProp) EXPECT_FALSE(Shown(column.winnerImageObj));
    ASSERT_TRUE(world.RunUntil(
        [&] { return Shown(screen->playerUIProp[0].coinFX) && Shown(screen->playerUIProp[1].coinFX); },
        10.f, 0.02f));
    ASSERT_TRUE(world.RunUntil([&] { return Shown(screen->bottomButtonObj); }, 15.f, 0.02f));
    EXPECT_FALSE(screen->rewardChestImage->gameObject().activeSelf());
    ASSERT_TRUE(world.RunUntil([&] { return Shown(screen->speechBubbleObj); }, 10.f, 0.05f));
    EXPECT_FALSE(Shown(screen->rematchButtonObj));
    // Then, as its bubble says, a tap anywhere leaves.
    Click(Engine::Ref<Engine::GameObject>(&screen->gameObject()));
    ASSERT_TRUE(world.RunUntil(
        [&] { return world.sceneManager().GetActiveScene().name() == Vantor::NetworkManager::MainSceneName; },
        10.f, 0.05f));
}

}  // namespace
