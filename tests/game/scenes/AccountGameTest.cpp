// A game against the computer with the player's account loaded from the embedded back-end:
// both golfers drive with catalog items.
#include <gtest/gtest.h>

#include "game/account/PlayerData.h"
#include "game/core/AIGolfer.h"
#include "game/core/BallAbility.h"
#include "game/core/GolfBall.h"
#include "game/core/MatchAccount.h"
#include "game/core/TurnInfo.h"
#include "game/net/AIPlayer.h"
#include "game/net/NetworkManager.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIRewardScreen.h"
#include "services/device/DesktopDevice.h"
#include "tests/common/HeadlessComputerGame.h"

namespace {

struct AccountGame : ::testing::Test, HeadlessComputerGame {};

TEST_F(AccountGame, TheGolfersDriveWithTheirCatalogItems) {
    ASSERT_EQ(Start(true), "");
    Engine::World::Scope scope(world);
    PlayerData* player = PlayerData::InstanceOrNull();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsLoadComplete());
    float humanDriver = 0, computerDriver = 0;
    ASSERT_TRUE(PlayToEnd([&](Vantor::GameManager* gm, Vantor::AIGolfer*) {
        for (Vantor::Golfer* g : {gm->GetOwnerGolfer(), gm->GetOtherGolfer()}) {
            if (!g || !g->Ball || !g->Ball->Ability()) continue;
            (g->hasAuthority() ? humanDriver : computerDriver) = g->Ball->Ability()->driverDistance;
        }
    }));
    Vantor::GameManager* gm = Manager();
    Vantor::Golfer* human = gm->GetOwnerGolfer();
    auto* computer = dynamic_cast<Vantor::AIGolfer*>(gm->GetOtherGolfer());
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    // A new account: the catalog's default driver at level 1, its "uldistance-1".
    ASSERT_TRUE(human->HasItem());
    EXPECT_EQ(human->SelectedDriverID(), "Driver-T1-0001000");
    EXPECT_EQ(human->HasItem()->_driverLevel, "1");
    EXPECT_EQ(human->SelectedGolfTeeID(), "");
    EXPECT_FLOAT_EQ(humanDriver, 430.f);
    // The computer's default loadout: the same driver at level 2 and two catalog balls.
    EXPECT_EQ(computer->SelectedDriverID(), "Driver-T1-0001000");
    EXPECT_FLOAT_EQ(computerDriver, 434.f);
    EXPECT_FLOAT_EQ(computer->BaseDriverDist(), 434.f * 1.2f);
    const std::string ball = computer->SelectedBallId();
    EXPECT_TRUE(ball == "Ball-T2-0010000" || ball == "Ball-T2-0010001") << ball;
    ASSERT_EQ(Shots().size(), static_cast<size_t>(kShots));
    for (const auto& s : Shots()) EXPECT_GT(s.distance, 200.f);
}

TEST_F(AccountGame, TheBackEndTakesTheFeeAndGrantsTheResultOnce) {
    course = "PalmPoint";
    ASSERT_EQ(Start(true), "");
    Engine::World::Scope scope(world);
    PlayerData* player = PlayerData::InstanceOrNull();
    ASSERT_NE(player, nullptr);
    // The computer's made-up profile: a nickname of its list and a rating
    // 10 to 100 below the new player's 0, reported as its size.
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->Info().playfabId, "AIPlayer");
    EXPECT_FALSE(ai->Info().name.empty());
    EXPECT_EQ(ai->Info().countryCode.size(), 2u);
    EXPECT_EQ(ai->Info().picture, MatchAccount::Of(world).GetDefaultProfilePicture(1));
    EXPECT_GE(ai->Info().score, 11);
    EXPECT_LE(ai->Info().score, 100);
    const int coinBefore = player->GetCoin();
    const int ratingBefore = player->playerInfoData.score;
    ASSERT_TRUE(PlayToEnd());
    auto* screen =
        Vantor::InterfaceManager::Instance()->GetUIComponent<Vantor::UI::UIRewardScreen>("reward");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return screen->screenUpdates > 0; }, 30.f, 0.02f));
    Vantor::GameManager* gm = Manager();
    const int own = gm->GetOwnerGolfer()->TurnInfo().totalDistance;
    const int other = gm->GetOtherGolfer()->TurnInfo().totalDistance;
    ASSERT_NE(own, other);
    const bool won = own > other;
    EXPECT_EQ(screen->myWin, won);
    EXPECT_FALSE(screen->draw);
    // The map's fee of 100 is paid; a win brings its 200 back.
    EXPECT_EQ(player->GetCoin(), coinBefore - 100 + (won ? 200 : 0));
    EXPECT_EQ(player->playerInfoData.score, screen->myScore);
    if (won)
        EXPECT_GT(screen->myScore, ratingBefore);
    else
        EXPECT_LE(screen->myScore, ratingBefore);
    EXPECT_EQ(player->playerInfoData.winCount, won ? 1 : 0);
    // The reply stopped the watchdog: nothing is asked or applied again.
    world.RunUntil([] { return false; }, 25.f, 0.05f);
    EXPECT_EQ(screen->screenUpdates, 1);
    EXPECT_EQ(player->GetCoin(), coinBefore - 100 + (won ? 200 : 0));
}

// The course's error box, when it is up.
Vantor::UI::ErrorPopup* ShownError() {
    auto* im = Vantor::InterfaceManager::InstanceOrNull();
    auto* popup = im ? im->GetPopupComponent<Vantor::UI::ErrorPopup>() : nullptr;
    return popup && popup->IsDisplayed() ? popup : nullptr;
}

// A new account may not enter the top map (its rating and coins fall short): the back-end
// refuses the fee, and the course says so in the player's language and leads back to the menu.
TEST_F(AccountGame, ARefusedEntryFeeIsShownOverTheCourseAndLeadsToTheMenu) {
    course = "SunsetBay";
    {
        // A device set to Japanese, the course opened without the menu.
        Engine::World::Scope scope(world);
        auto device = std::make_unique<Services::DesktopDevice>(world);
        device->language = "ja";
        Services::Device::Install(world, std::move(device));
    }
    ASSERT_EQ(Start(true), "");
    Engine::World::Scope scope(world);
    const int coins = PlayerData::Instance()->GetCoin();
    ASSERT_TRUE(world.RunUntil([] { return ShownError() != nullptr; }, 30.f, 0.02f));
    EXPECT_EQ(ShownError()->GetMessage(), "この試合の参加費を支払えませんでした。メニューに戻ります。");
    EXPECT_EQ(PlayerData::Instance()->GetCoin(), coins);
    ShownError()->OnConfirmButtonClick();
    ASSERT_TRUE(world.RunUntil(
        [&] { return world.sceneManager().GetActiveScene().name() == Vantor::NetworkManager::MainSceneName; },
        10.f, 0.02f));
}

// A challenge course played against the computer and the free practice range charge and pay
// nothing the back-end keeps: whatever it answers, the course shows no error to the end.
struct FreeGame : ::testing::TestWithParam<const char*>, HeadlessComputerGame {};

TEST_P(FreeGame, ShowsNoErrorToItsEnd) {
    course = GetParam();
    ASSERT_EQ(Start(true), "");
    Engine::World::Scope scope(world);
    LanguageManager::Instance()->Setup(SystemLanguage::English);
    std::string shown;
    auto look = [&] {
        if (auto* error = ShownError(); error && shown.empty()) shown = error->GetMessage() + " ";
        return false;
    };
    ASSERT_TRUE(PlayToEnd([&](auto*, auto*) { look(); }));
    world.RunUntil(look, 30.f, 0.05f);
    EXPECT_EQ(shown, "");
}

INSTANTIATE_TEST_SUITE_P(Courses, FreeGame, ::testing::Values("CrossTheRiver", "PracticeRange"));

}  // namespace
