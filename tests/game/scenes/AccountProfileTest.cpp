// What the participant sends of a signed-in guest: its profile and items come from the
// account loaded from the embedded back-end.
#include <gtest/gtest.h>

#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/core/MatchAccount.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "tests/common/HeadlessComputerGame.h"

namespace {

struct AccountProfile : ::testing::Test, HeadlessComputerGame {};

TEST_F(AccountProfile, TheRecordsCarryTheAccountsProfileAndItems) {
    ASSERT_EQ(Start(true), "");
    Engine::World::Scope scope(world);
    PlayerData* player = PlayerData::InstanceOrNull();
    ASSERT_TRUE(player && player->IsLoadComplete());
    player->playerInfoData.pictureURL = "https://pictures.example/guest.png";
    Vantor::Player* own = Vantor::NetworkManager::Instance()->GetOwnerPlayer();
    ASSERT_NE(own, nullptr);
    // The participant took the account's profile when it started here.
    EXPECT_EQ(own->Info().playfabId, player->PlayfabID());
    EXPECT_FALSE(own->Info().playfabId.empty());

    Vantor::ProfileSnapshot profile = own->BuildProfileSnapshot();
    EXPECT_EQ(profile.playfabId, player->PlayfabID());
    EXPECT_EQ(profile.name, player->playerInfoData.name);
    EXPECT_EQ(profile.score, player->playerInfoData.score);
    EXPECT_EQ(profile.coin, player->GetCoin());
    EXPECT_EQ(profile.pictureURL, "https://pictures.example/guest.png");
    EXPECT_FALSE(profile.Refusal().has_value());

    Vantor::Player::UsedItemData items = own->BuildUsedItemData();
    // A new account: the catalog's default driver, not held, so level 1; the default ball.
    EXPECT_EQ(items._driverId, "Driver-T1-0001000");
    EXPECT_EQ(items._driverLevel, "1");
    EXPECT_EQ(items._ballId, player->GetDefaultBall());
    EXPECT_EQ(items._ballItemIds.size(), InventoryArchive::InstanceOrNull()->GetBallCount());
    // The receiver's catalog knows every item the account sends.
    EXPECT_FALSE(items.Refusal(world).has_value());
    EXPECT_EQ(MatchAccount::Of(world).GetDefaultProfilePicture(1), "profile_default_1");
}

}  // namespace
