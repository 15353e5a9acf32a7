/*
 * Plays a two-device match in one process and checks what the in-match screens show and report on
 * each side. The fixture installs a catalog on both devices and a changeable inventory on the
 * host, joins them and waits until both are Ready. The tests then act on a screen inside its
 * device's World::Scope, step both devices so that messages cross, and look at the other device
 * under its own scope. In the per-player lists, slot 0 is the device's own player and slot 1 the
 * opponent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"
#include "game/net/NetworkManager.h"
#include "game/ui/BallEnhancedScroller.h"
#include "game/ui/GameHUD.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIBallList.h"
#include "game/ui/UIEmoticon.h"
#include "game/ui/UIEmoticonFrame.h"
#include "tests/common/MatchFixture.h"

using namespace MatchFixture;

namespace {

// Echoes the id as display name, so ball ids made up by a test count as known items.
struct Balls : MatchCatalog {
    std::optional<std::string> GetCatalogDisplayName(const std::string& id) const override {
        return id;
    }
};
// One special ball with its uses as the back-end left them.
struct Held : MatchInventory {
    // Tests change this in mid-match through hostInventory; the next GetItem call hands out the
    // new number.
    int uses = 1;
    std::optional<HeldItem> GetItem(int, const std::string& id) const override {
        if (id != "ball_fire") return std::nullopt;
        return HeldItem{id, "FIRE", uses};
    }
};

// The in-match screens of a 1-vs-1 game on two devices.
struct InMatchScreens : ::testing::Test, DevicePair {
    // The host's world owns the inventory after Install; this pointer only lets a test reach it.
    Held* hostInventory = nullptr;

    void SetUp() override {
        for (Device* d : {&host, &client}) MatchCatalog::Install(d->world, std::make_unique<Balls>());
        auto held = std::make_unique<Held>();
        hostInventory = held.get();
        MatchInventory::Install(host.world, std::move(held));
        ASSERT_TRUE(Join());
        // Tests look up screens and ask whose turn it is, so setup goes on until both devices have
        // reached Ready.
        ASSERT_TRUE(StepUntil([&] {
            return host.State() == EGameState::Ready && client.State() == EGameState::Ready;
        }));
    }
    template <class T>
    T* ScreenOf(Device& d) {
        // Both devices live in one process, and the scope decides whose InterfaceManager
        // Instance() returns.
        World::Scope s(d.world);
        return InterfaceManager::Instance()->GetUIComponent<T>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
};

}  // namespace

TEST_F(InMatchScreens, AnEmoticonSentOnOneDeviceShowsInTheOpponentsBubbleOnTheOther) {
    auto* hostPanel = ScreenOf<UI::UIEmoticon>(host);
    auto* clientPanel = ScreenOf<UI::UIEmoticon>(client);
    ASSERT_NE(hostPanel, nullptr);
    ASSERT_NE(clientPanel, nullptr);
    {
        World::Scope s(host.world);
        hostPanel->OnEmoticonClick(2);  // a picture emoticon
        // The sender's own bubble opens within the call, before a step has carried anything to the
        // client.
        EXPECT_TRUE(hostPanel->listEmojiInfo[0].isDisplayed);
    }
    Steps(3);
    {
        World::Scope s(client.world);
        const auto& bubble = clientPanel->listEmojiInfo[1];
        EXPECT_TRUE(bubble.isDisplayed);
        // Sprites are compared across devices: entry 2 of the host's list must be what the client
        // shows, which proves that the index arrived unchanged.
        EXPECT_EQ(bubble.imageEmoji->sprite, hostPanel->listEmoticons[2]->ImojiSprite());
        EXPECT_FALSE(clientPanel->listEmojiInfo[0].isDisplayed);
        clientPanel->OnEmoticonClick(4);  // a text emoticon, back from the client
    }
    Steps(3);
    {
        World::Scope s(host.world);
        const auto& bubble = hostPanel->listEmojiInfo[1];
        EXPECT_TRUE(bubble.isDisplayed);
        EXPECT_EQ(bubble.textEmoji->text, clientPanel->listEmoticons[4]->Context());
        // The opponent's bubble is mirrored.
        EXPECT_LT(bubble.textEmojiBgRectTr->transform().localScale().x, 0.f);
    }
    Steps(200);  // grows, stays two seconds and shrinks away
    World::Scope s(host.world);
    EXPECT_FALSE(hostPanel->listEmojiInfo[1].isDisplayed);
}

TEST_F(InMatchScreens, AUsedUpBallLeavesBothDevicesLists) {
    auto* hostList = ScreenOf<UI::UIBallList>(host);
    auto* clientList = ScreenOf<UI::UIBallList>(client);
    {
        // Filled in by hand, so that the list has a known length of three and the used-up ball
        // sits in the middle.
        World::Scope s(client.world);
        // The host's balls as its used-item record announced them.
        clientList->SetupOtherPlayerTemplate({"ball_default", "ball_fire", "ball_wind"}, "");
    }
    {
        World::Scope s(host.world);
        hostList->OnUpdateTemplate(true);
        hostList->OnUpdateBallList("ball_fire");  // uses left: only the count changes
        // Lowered only after the first update, so that call still finds one use and the later one
        // finds none.
        hostInventory->uses = 0;
    }
    // Gives a wrongly sent removal time to arrive; the three entries found afterwards show that
    // none was sent.
    Steps(3);
    {
        World::Scope s(client.world);
        EXPECT_EQ(clientList->GetListOtherItemId().size(), 3u);
    }
    {
        World::Scope s(host.world);
        hostList->OnUpdateBallList("ball_fire");  // the last use
        // With its last use gone, the fire ball can't stay selected, and the scroller has to agree
        // with the list's own current item.
        EXPECT_EQ(hostList->myScroller->SelectedBallId, hostList->GetCurrentItemId(true));
    }
    Steps(3);
    World::Scope s(client.world);
    EXPECT_EQ(clientList->GetListOtherItemId(),
              (std::vector<std::string>{"ball_default", "ball_wind"}));
}

TEST_F(InMatchScreens, TheShowButtonGrowsUnderTheFingerOnTheOwnTurnOnly) {
    for (Device* d : {&host, &client}) {
        SCOPED_TRACE(d->world.name());
        World::Scope s(d->world);
        auto* list = ScreenOf<UI::UIBallList>(*d);
        ASSERT_NE(list, nullptr);
        EventSystem* events = EventSystem::Current(d->world);
        // A second EventSystem is not wanted, so one is created only if the world has none.
        if (!events) events = d->world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        const Vector2 at = list->showButtonRectTr->ScreenRect().center();
        events->PointerDown(0, at);
        Steps(12);  // longer than the 0.1 s growth
        // The expected scale follows from each device's own answer, so the test holds whoever has
        // the first turn: 1.2 for the golfer to move, 1 for the one who waits.
        const bool mine = d->Manager()->IsMyTurn();
        EXPECT_FLOAT_EQ(list->showButtonRectTr->transform().localScale().x, mine ? 1.2f : 1.f)
            << (mine ? "own turn" : "other's turn");
        events->PointerUp(0, at + Vector2{2000, 2000});  // lifted away: no click
    }
}

TEST_F(InMatchScreens, OnlyTheOwnTurnsFiguresGoToTheDistanceLeaderboard) {
    for (Device* d : {&host, &client}) {
        SCOPED_TRACE(d->world.name());
        World::Scope s(d->world);
        d->HUD()->OnUpdateDistanceUI(250, 480);
        const bool mine = d->Manager()->IsMyTurn();
        // Rebuilds the line the recording account keeps for a report: the call's name, the rule
        // type as a number, then the two distances.
        const std::string sent =
            "UpdateDistanceLeaderboard " +
            std::to_string(static_cast<int>(NetworkManager::Instance()->MatchRuleType())) +
            " 250 480";
        EXPECT_EQ(d->Account().Called(sent), mine) << (mine ? "own turn" : "other's turn");
        // The panel is filled on both devices even though only one reports: the golfer to move is
        // slot 0 on the own device and slot 1 on the other.
        EXPECT_EQ(d->HUD()->profileList[mine ? 0 : 1].textDistanceValue2->text, "480");
    }
}

TEST_F(InMatchScreens, AScoredTurnGoesToTheDistanceLeaderboardFromTheShootersDeviceOnly) {
    // Both devices score the turn of the golfer to move; only the one who played it reports.
    for (Device* d : {&host, &client}) {
        SCOPED_TRACE(d->world.name());
        World::Scope s(d->world);
        Mode* mode = RunningMode();
        ASSERT_NE(mode, nullptr);
        const bool mine = d->Manager()->IsMyTurn();
        mode->SetCurrentTurnCount(mode->currentTurnCount + 1);
        mode->OnTurnEnd(d->Manager()->CurrentGolfer(), 250, EFieldType::Fairway, false);
        const auto& calls = d->Account().calls;
        // Matches on the name alone, so a second report with other figures would raise the count
        // to 2 and fail. The trailing blank keeps longer call names out.
        const auto sent = std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.rfind("UpdateDistanceLeaderboard ", 0) == 0;
        });
        EXPECT_EQ(sent, mine ? 1 : 0) << (mine ? "own turn" : "other's turn");
        // After a single turn of 250 both figures in the report are 250.
        if (mine) {
            EXPECT_TRUE(d->Account().Called(
                "UpdateDistanceLeaderboard " +
                std::to_string(static_cast<int>(NetworkManager::Instance()->MatchRuleType())) +
                " 250 250"));
        }
    }
}
