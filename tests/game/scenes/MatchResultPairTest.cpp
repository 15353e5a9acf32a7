// The result screens of a 1-vs-1 game between two devices: the rematch asked on one shows on
// the other, and agreed by both it starts a new game; an opponent who leaves ends the rematch.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/MatchResultScreen.h"
#include "tests/common/MatchFixture.h"

namespace {

using namespace MatchFixture;
using Vantor::UI::MatchResultScreen;

// Joins two devices in one process, each with its own world, so code that touches one device's
// objects first opens a World::Scope on it. A failed Join in SetUp keeps the test body from
// running.
struct ResultPair : ::testing::Test, DevicePair {
    void SetUp() override { ASSERT_TRUE(Join()); }

    // Both devices must hold the state at the same moment; one passing through it before the other
    // does not count.
    bool BothIn(EGameState state) {
        return StepUntil([&] { return host.State() == state && client.State() == state; });
    }
    static MatchResultScreen* Screen(Device& d) {
        return d.world.FindObjectOfType<MatchResultScreen>(true);
    }
    // A null reference counts as not shown, and so does an object hidden through an inactive
    // parent.
    static bool Shown(const Engine::Ref<Engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    // Invokes the handler directly in the device's own world, with no test of whether the button
    // is visible.
    static void Click(Device& d, const Engine::Ref<Engine::GameObject>& button) {
        World::Scope s(d.world);
        button->GetComponent<Engine::Button>()->onClick.Invoke();
    }

    // Two drives of 100 and 150 yards; each device's reward reply brings new ratings, and
    // both screens fill.
    void PlayGame() {
        // The limit is set on both devices before the first shot, so the two drives below end the
        // game.
        for (Device* d : {&host, &client}) {
            World::Scope s(d->world);
            d->mode->maxTurnCount = 2;
        }
        for (float restZ : {100.f, 150.f}) {
            ASSERT_TRUE(BothIn(EGameState::Ready));
            World::Scope hs(host.world);
            Device& shooter = host.Manager()->IsMyTurn() ? host : client;
            ASSERT_TRUE(Shoot(shooter, MatchFixture::Record(60.f)));
            ASSERT_TRUE(BothIn(EGameState::Shooting));
            // Read before the ball stops, since the stop moves the round on: from round 0, the
            // wait below ends once the client reads 1.
            const int round = host.Manager()->RoundCount();
            // Only the host's ball is stopped by hand; the client has to learn of it through the
            // stepping that follows.
            host.Manager()->CurrentBall()->DoStop({0, 0, restZ}, EFieldType::Fairway);
            ASSERT_TRUE(StepUntil([&] { return client.Manager()->RoundCount() == round + 1; }));
        }
        ASSERT_TRUE(BothIn(EGameState::End));
        // Both requests must be pending first, because back() on an empty list is undefined.
        ASSERT_TRUE(StepUntil([&] {
            return !host.Account().rewardReplies.empty() && !client.Account().rewardReplies.empty();
        }));
        for (Device* d : {&host, &client}) {
            World::Scope s(d->world);
            // Both devices get the same reply, whoever won: each reads 1010 as its own score and
            // 990 as the other's.
            d->Account().rewardReplies.back()({{"score", 1010}, {"otherScore", 990}});
        }
        ASSERT_TRUE(StepUntil([&] {
            return Screen(host)->screenUpdates == 1 && Screen(client)->screenUpdates == 1;
        }));
    }
};

TEST_F(ResultPair, ARematchAskedOnOneDeviceShowsOnTheOtherAndBothStartANewGame) {
    PlayGame();
    MatchResultScreen* hostScreen = Screen(host);
    MatchResultScreen* clientScreen = Screen(client);
    // Each device sees itself in the left column: one of them won.
    EXPECT_NE(hostScreen->myWin, clientScreen->myWin);
    EXPECT_EQ(hostScreen->resultMyScore, 1010);
    EXPECT_EQ(clientScreen->resultOtherScore, 990);
    ASSERT_TRUE(StepUntil([&] { return Shown(hostScreen->bottomButtonObj) && Shown(clientScreen->bottomButtonObj); }));

    Click(client, clientScreen->rematchButtonObj);
    ASSERT_TRUE(StepUntil([&] { return Shown(hostScreen->rematchBubbleObj); }));
    // The bubble belongs to the player being asked, so the asker sees none.
    EXPECT_FALSE(Shown(clientScreen->rematchBubbleObj));
    EXPECT_FALSE(Shown(hostScreen->speechBubbleObj));
    {
        World::Scope s(host.world);
        EXPECT_EQ(host.State(), EGameState::End);  // one ready player is no rematch
    }

    Click(host, hostScreen->rematchButtonObj);
    ASSERT_TRUE(BothIn(EGameState::Ready));
    World::Scope s(host.world);
    // Two rounds were played, so a count of 0 shows a new game and not the old one resumed.
    EXPECT_EQ(host.Manager()->RoundCount(), 0);
    EXPECT_FALSE(hostScreen->gameObject().activeSelf());
    EXPECT_FALSE(clientScreen->gameObject().activeSelf());
}

TEST_F(ResultPair, AnOpponentWhoLeavesAfterTheGameTakesTheRematchAway) {
    PlayGame();
    MatchResultScreen* hostScreen = Screen(host);
    {
        World::Scope s(client.world);
        client.net->Disconnect();
    }
    // The rematch request in the test above leaves this bubble hidden; here it signals that the
    // opponent left.
    ASSERT_TRUE(StepUntil([&] { return Shown(hostScreen->speechBubbleObj); }));
    EXPECT_FALSE(Shown(hostScreen->rematchButtonObj));
    EXPECT_FALSE(Shown(hostScreen->rematchBubbleObj));
    EXPECT_FLOAT_EQ(hostScreen->backButtonRectTr->anchoredPosition().x, 0);
}

}  // namespace
