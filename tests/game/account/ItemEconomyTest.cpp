// The item economy against the seeded back-end: catalog lookups, equipped defaults, grades,
// ball consumption and the shop rotation.
#include "game/account/ItemDefine.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BallEnhancedScroller.h"
#include "game/ui/BallData.h"
#include "game/ui/UIBallList.h"
#include "services/backend/TitleContent.h"
#include "tests/game/account/AccountFixture.h"
#include "tests/game/account/RewardTestFunctions.h"

namespace AccountTest {
namespace {

using E = ItemDefine::ECategory;

class ItemEconomyTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        device->versionCode = 100;  // the seed's version key "1.0.0-100-g"
    }
    void Load() {
        player->LoadPlayerData();  // the defaults again, on the test's clock
        player->LoadPlayfabUserData();
        ASSERT_TRUE(Step([&] { return player->IsLoadComplete(); }));
    }
    // Signs the client in as a new account holding coins, then loads it.
    void LoadRichAccount(const std::string& deviceId) {
        service->Content().SetInitialBalance("GC", 10000);
        bool signedIn = false;
        connection->client->LoginWithDeviceId(
            deviceId, true, {}, [&](const Services::LoginResult&) { signedIn = true; },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return signedIn; }));
        player->SetPlayfabID(connection->client->PlayerId());
        // Without the start-up load's tutorial gift: the account holds its coins alone.
        RegisterRewardTestFunctions(*service);
        bool taken = false;
        connection->client->ExecuteCloudFunction(
            "TestTutorialTaken", "{}", true,
            [&](const Services::CloudFunctionResult&) { taken = true; },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return taken; }));
        Load();
    }
    // A purchase straight through the client, then the inventory as a shop popup applies it.
    void BuyAndApply(const std::string& item, const std::string& code, int price) {
        bool bought = false;
        connection->client->PurchaseItem(
            item, code, price, "v1", [&](const Services::PurchaseItemResult&) { bought = true; },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return bought; }));
        bool applied = false;
        connection->client->GetUserInventory(
            [&](const Services::InventoryResult& r) {
                player->OnCompleteGetUserInventory(r);
                applied = true;
            },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return applied; }));
    }
};

TEST_P(ItemEconomyTest, LookupsAgainstTheSeededCatalog) {
    Connect();
    Load();
    struct TextCase {
        const char* item;
        const char* key;
        std::optional<std::string> text;
        int asInt;
        float asFloat;
    } texts[] = {
        {"Driver-T1-0001000", "uldistance-3", "438", 438, 438.f},
        {"Ball-T3-0020004", "CONCENTRATION", "30", 30, 30.f},
        {"Ball-T3-0020004", "imagename", "FOCUS", 0, 0.f},
        {"Ball-T3-0020004", "NOSUCHKEY", std::nullopt, 0, 0.f},
        {"No-Such-Item", "grade", std::nullopt, 0, 0.f},
        {"Bundle-0001230", "BPT", "30d", 0, 0.f},  // letters after the digits: not a number
        {"Ball-T3-0020004", "", std::nullopt, 0, 0.f},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(std::string(c.item) + " " + c.key);
        EXPECT_EQ(player->GetCatalogCustomData(c.item, c.key), c.text);
        EXPECT_EQ(player->GetCatalogCustomDataInt(c.item, c.key), c.asInt);
        EXPECT_EQ(player->GetCatalogCustomDataFloat(c.item, c.key), c.asFloat);
    }
    EXPECT_EQ(player->GetItemIdByDisplayName("FOCUS"), "Ball-T3-0020004");
    EXPECT_EQ(player->GetItemIdByDisplayName("nobody"), "");
    EXPECT_EQ(player->GetCatalogCustomDataByDisplayName("Rookie", "maxul"), "10");
    EXPECT_EQ(player->GetCatalogCustomDataByDisplayName("Rookie", "BPT"), "");

    // Shop keys map to the later item with the pair; the key index keeps the first carrier.
    EXPECT_EQ(player->GetShopData("BALLPOPUP-2-1"), "Bundle-0000203");
    EXPECT_EQ(player->GetShopData("GOLFTEECARD-5"), "Bundle-0001311");
    EXPECT_EQ(player->GetCustomDataKey("BALLPOPUP"), "Bundle-0000200");
    EXPECT_EQ(player->GetCustomDataKey("DefaultBall"), "Ball-T1-0001000");
    EXPECT_EQ(player->GetShopData("Ball-4-Slot-Buy"), "none");  // filled by the shop list
    EXPECT_EQ(player->GetShopData("not a key"), "");

    std::vector<std::string> bundles{"Bundle-0002300"};
    player->GetCatalogItemIdToBundleId(bundles, "Ball-T2-0010000");
    ASSERT_GE(bundles.size(), 5u);
    bundles.resize(5);
    EXPECT_EQ(bundles, (std::vector<std::string>{"Bundle-0002300", "Bundle-0000200",
                                                 "Bundle-0000201", "Bundle-0000202",
                                                 "Bundle-0002600"}));
    std::map<std::string, float> stats;
    player->GetCatalogStats(stats, "Avatar-T3-0020002");
    EXPECT_EQ(stats, (std::map<std::string, float>{{"WIND", 0.f},
                                                   {"DISTANCE", 0.f},
                                                   {"CONCENTRATION", 20.f},
                                                   {"COINBONUS", 10.f},
                                                   {"TIME", 5.f}}));

    // Equipped defaults: the catalog's default driver and ball; no caddie or tee yet.
    EXPECT_EQ(player->GetDefaultDriver(), "Driver-T1-0001000");
    EXPECT_EQ(player->GetSelectItemId(E::driver), "Driver-T1-0001000");
    EXPECT_EQ(player->GetSelectItemId(E::ball), "Ball-T1-0001000");
    EXPECT_EQ(player->GetSelectItemId(E::avatar), "");
    EXPECT_EQ(player->GetSelectItemId(E::currency), "Ball-T1-0001000");
    EXPECT_EQ(player->GetSelectCatalogItem(E::golftee), nullptr);
    ASSERT_NE(player->GetSelectCatalogItem(E::driver), nullptr);
    EXPECT_EQ(player->GetSelectCatalogItem(E::driver)->displayName, "Rookie");

    // Grades: name (no item texts here), colour and index.
    struct GradeCase {
        const char* item;
        const char* name;
        Engine::Color color;
        int index;
    } grades[] = {
        {"Ball-T1-0001000", "BASIC", {1, 1, 1, 1}, 0},
        {"Ball-T2-0010000", "RARE", {0, 252.f / 255.f, 1, 1}, 1},
        {"Ball-T3-0020004", "HERO", {1, 108.f / 255.f, 0, 1}, 2},
        {"Driver-T4-0030000", "EPIC", {1, 0, 1, 1}, 3},
        {"Driver-T5-0040000", "LEGEND", {249.f / 255.f, 211.f / 255.f, 0, 1}, 4},
        {"Bundle-0000200", "BASIC", {1, 1, 1, 1}, 0},  // no grade
    };
    for (const auto& g : grades) {
        SCOPED_TRACE(g.item);
        EXPECT_EQ(player->GetCatalogCustomDataGradeString(g.item), g.name);
        EXPECT_EQ(player->GetCatalogCustomDataGradeColor(g.item), g.color);
        EXPECT_EQ(player->GetCatalogCustomDataGradeIndex(g.item), g.index);
    }
}

TEST_P(ItemEconomyTest, EquippingSavesAndReadsBackWhatTheServerHolds) {
    Connect();
    Load();
    player->SetSelectItemId("Driver-T3-0020002", true);
    EXPECT_EQ(player->GetSelectItemId(E::driver), "Driver-T3-0020002");  // at once
    // Read the server's records until the save has landed.
    Services::UserDataResult saved;
    for (int i = 0; i < 50 && !saved.data.count("driver"); ++i) {
        bool read = false;
        connection->client->GetUserData(
            "", {}, [&](const Services::UserDataResult& r) { saved = r, read = true; }, {});
        ASSERT_TRUE(Step([&] { return read; }));
    }
    EXPECT_EQ(saved.data["driver"].value, "Driver-T3-0020002");
    EXPECT_EQ(saved.data["driverUpgradeLevel"].value, "1");  // not held: level 1
    EXPECT_EQ(saved.data["driver"].permission, Services::DataPermission::Public);

    // An id not in the catalog changes nothing and sends nothing; by category any id goes.
    player->SetSelectItemId("No-Such-Item", true);
    EXPECT_EQ(player->GetSelectItemId(E::driver), "Driver-T3-0020002");
    player->SetSelectItemId(E::golftee, "GolfTee-T2-0010000", false);
    EXPECT_EQ(player->GetSelectItemId(E::golftee), "GolfTee-T2-0010000");
    EXPECT_FALSE(player->ClearSelectItemId(E::currency));
    EXPECT_TRUE(player->ClearSelectItemId("GolfTee-T2-0010000"));
    EXPECT_EQ(player->GetSelectItemId(E::golftee), "");
}

TEST_P(ItemEconomyTest, ConsumingABallCountsDownOneRequestAtATime) {
    Connect();
    LoadRichAccount("ball-player");
    InventoryArchive* archive = InventoryArchive::Instance();
    BuyAndApply("Bundle-0000200", "GC", 3500);  // ten SNIPER balls
    const std::string ball = "Ball-T2-0010000";
    const auto* held = archive->GetItem(E::ball, ball);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->remainingUses, 10);
    EXPECT_TRUE(archive->IsBadge(*held));  // bought after the start-up inventory
    const std::string instanceId = held->itemInstanceId;

    std::vector<std::string> calledBack;
    auto record = [&](const std::string& id) { calledBack.push_back(id); };
    ASSERT_TRUE(archive->ConsumeItemBall(ball, 4, record));
    EXPECT_FALSE(archive->ConsumeItemBall(ball, 1, record));  // one is pending
    ASSERT_TRUE(Step([&] { return !calledBack.empty(); }));
    EXPECT_EQ(calledBack, std::vector<std::string>{ball});
    EXPECT_EQ(archive->GetItem(E::ball, ball)->remainingUses, 6);

    // A refused consume changes nothing here, calls nothing back and may be sent again.
    const size_t errorsBefore = world->log.Count("PlayFab : ");
    ASSERT_TRUE(archive->ConsumeItemBall(ball, 7, record));
    ASSERT_TRUE(Step([&] { return world->log.Count("PlayFab : ") > errorsBefore; }));
    EXPECT_EQ(calledBack.size(), 1u);
    EXPECT_EQ(archive->GetItem(E::ball, ball)->remainingUses, 6);
    EXPECT_FALSE(archive->IsConsumePending(instanceId));

    // The last uses remove the ball and its badge; the callback still gets the id.
    ASSERT_TRUE(archive->ConsumeItemBall(ball, 6, record));
    ASSERT_TRUE(Step([&] { return calledBack.size() == 2; }));
    EXPECT_EQ(archive->GetItem(E::ball, ball), nullptr);
    EXPECT_EQ(archive->GetBadgeCount(), 0u);

    // The default ball is never used up and needs no request; a ball not held is refused.
    const int sent = static_cast<int>(calledBack.size());
    EXPECT_TRUE(archive->ConsumeItemBall("Ball-T1-0001000", 1, record));
    EXPECT_EQ(calledBack.size(), static_cast<size_t>(sent + 1));
    EXPECT_FALSE(archive->ConsumeItemBall(ball, 1, record));
    StepSeconds(0.5f);
    EXPECT_EQ(calledBack.size(), static_cast<size_t>(sent + 1));
}

TEST_P(ItemEconomyTest, APurchaseAtAnotherPriceThanTheServersIsRefusedAndChargesNothing) {
    Connect();
    LoadRichAccount("price-player");
    EXPECT_EQ(player->Coin, 10000);
    ASSERT_TRUE(player->CheckBuyCoinVirtualCurrency(player->GetCatalog("Bundle-0000200")));
    std::optional<Services::BackendError> refused;
    connection->client->PurchaseItem(
        "Bundle-0000200", "GC", 1, "v1",
        [&](const Services::PurchaseItemResult&) { ADD_FAILURE() << "sold at the client's price"; },
        [&](const Services::BackendError& e) { refused = e; });
    ASSERT_TRUE(Step([&] { return refused.has_value(); }));
    EXPECT_EQ(refused->code, Services::BackendErrorCode::PriceMismatch);
    // The next inventory shows the same balance and no new ball.
    bool applied = false;
    connection->client->GetUserInventory(
        [&](const Services::InventoryResult& r) {
            player->OnCompleteGetUserInventory(r);
            applied = true;
        },
        {});
    ASSERT_TRUE(Step([&] { return applied; }));
    EXPECT_EQ(player->Coin, 10000);
    EXPECT_EQ(InventoryArchive::Instance()->GetCount(E::ball), 0u);
    BuyAndApply("Bundle-0000200", "GC", 3500);  // the catalog's price
    EXPECT_EQ(player->Coin, 6500);
}

TEST_P(ItemEconomyTest, TheMatchReadsTheAccountThroughItsInterfaces) {
    Connect();
    LoadRichAccount("match-player");
    BuyAndApply("Bundle-0001300", "GC", 9000);  // HAPPY golf tees
    const std::string tee = "GolfTee-T2-0010000";
    const auto* held = InventoryArchive::Instance()->GetItem(E::golftee, tee);
    ASSERT_NE(held, nullptr);
    const int uses = held->remainingUses.value_or(0);
    ASSERT_GT(uses, 1);
    player->SetSelectItemId(tee, false);

    const MatchCatalog& catalog = MatchCatalog::Of(*world);
    EXPECT_EQ(catalog.GetSelectCatalogItem(3), "Driver-T1-0001000");
    EXPECT_EQ(catalog.GetSelectCatalogItem(5), tee);
    EXPECT_EQ(catalog.GetSelectCatalogItem(1), "");
    EXPECT_EQ(catalog.GetCatalogDisplayName(tee), "HAPPY");
    EXPECT_EQ(catalog.GetCatalogDisplayName("No-Such-Item"), std::nullopt);
    EXPECT_EQ(catalog.GetCatalogCustomDataFloat(tee, "DISTANCE"), 5.f);
    EXPECT_EQ(catalog.GetCatalogCustomData("Ball-T3-0020004", "imagename"), "FOCUS");
    EXPECT_TRUE(catalog.IsLogined());
    const MatchInventory& inventory = MatchInventory::Of(*world);
    EXPECT_EQ(inventory.GetItemUpgradeLevel("Driver-T1-0001000"), 1);
    EXPECT_EQ(inventory.GetItemUpgradeLevelDistance("Driver-T1-0001000", 4), 442.f);

    // The match uses one tee of a 1-vs-1 game up.
    MatchAccount& account = MatchAccount::Of(*world);
    EXPECT_EQ(account.GetDefaultBallId(), "Ball-T1-0001000");
    EXPECT_TRUE(account.HoldsGolfTee(tee));
    EXPECT_FALSE(account.HoldsGolfTee("GolfTee-T3-0020000"));
    EXPECT_TRUE(account.IsExpireTimeItem(tee));  // no time bundle: used up normally
    account.ConsumeItemGolfTee(tee, 1);
    ASSERT_TRUE(Step([&] {
        const auto* t = InventoryArchive::Instance()->GetItem(E::golftee, tee);
        return t && t->remainingUses == uses - 1;
    }));
}

TEST_P(ItemEconomyTest, TheInMatchScreensListTheHeldBallsAndDrawFramesAndFlags) {
    Connect();
    service->Content().SetInitialBalance("GJ", 100000);
    LoadRichAccount("screens-player");
    BuyAndApply("Bundle-0000200", "GC", 3500);     // ten SNIPER balls
    BuyAndApply("Bundle-0001200", "GJ", 100000);  // HOTCHILI balls for 30 days
    const std::string counted = "Ball-T2-0010000", timed = "Ball-T3-0020001";
    const std::string notHeld = "Ball-T3-0020004";

    MatchInventory& inventory = MatchInventory::Of(*world);
    auto listed = [&] {
        std::map<std::string, MatchInventory::HeldItem> byId;
        for (const MatchInventory::HeldItem& b : inventory.GetAllTypeItems(2)) byId[b.itemId] = b;
        return byId;
    };
    auto balls = listed();
    ASSERT_TRUE(balls.count(counted));
    EXPECT_EQ(balls[counted].displayName, "SNIPER");
    EXPECT_EQ(balls[counted].remainingUses, 10);
    ASSERT_TRUE(balls.count(timed));
    EXPECT_EQ(balls[timed].displayName, "HOTCHILI");
    EXPECT_FALSE(balls.count(notHeld));
    EXPECT_TRUE(inventory.IsExpireTimeItem(counted));
    EXPECT_FALSE(inventory.IsExpireTimeItem(timed));
    EXPECT_EQ(inventory.GetItem(2, counted)->remainingUses, 10);
    EXPECT_EQ(inventory.GetItem(2, notHeld), std::nullopt);
    EXPECT_EQ(inventory.GetItem(3, counted), std::nullopt);  // not a driver

    // The own picker shows both, the counted one with its uses, the timed one unlimited.
    Vantor::UI::UIBallList* screen =
        Vantor::UI::UIBallList::Build(*world, Engine::CreateUiObject(*world, "Canvas"));
    Vantor::UI::BallEnhancedScroller& mine = *screen->myScroller;
    auto shown = [&] {
        mine.LoadMyData();
        std::map<std::string, int> counts;
        for (const auto& row : mine._data)
            for (const auto& ball : static_cast<const Vantor::UI::RowBallData&>(*row).listGroup)
                counts[ball.id] = ball.count;
        return counts;
    };
    EXPECT_EQ(shown(), (std::map<std::string, int>{{counted, 10}, {timed, 0}}));

    // A use goes through the back-end; a ball not held is refused without a call back.
    std::vector<std::string> used;
    ASSERT_TRUE(
        inventory.ConsumeItemBall(counted, 1, [&](const std::string& id) { used.push_back(id); }));
    ASSERT_TRUE(Step([&] { return !used.empty(); }));
    EXPECT_EQ(used, std::vector<std::string>{counted});
    EXPECT_EQ(inventory.GetItem(2, counted)->remainingUses, 9);
    EXPECT_FALSE(
        inventory.ConsumeItemBall(notHeld, 1, [&](const std::string& id) { used.push_back(id); }));

    // Picking a ball equips it; past its 30 days the timed ball counts its own uses.
    MatchCatalog& catalog = MatchCatalog::Of(*world);
    catalog.SetSelectItemId(counted, false);
    EXPECT_EQ(catalog.GetSelectCatalogItem(2), counted);
    const int timedUses = inventory.GetItem(2, timed)->remainingUses.value_or(0);
    deviceNow += std::chrono::hours(24 * 31);
    EXPECT_TRUE(inventory.IsExpireTimeItem(timed));
    EXPECT_EQ(shown(), (std::map<std::string, int>{{counted, 9}, {timed, timedUses}}));

    // Grade ranks 1 to 3 have frames of their own; a code without a flag, the plain one.
    struct FrameCase {
        int rank;
        const char* frame;
    } frames[] = {{0, "frame_picture"}, {1, "frame_place_1"}, {3, "frame_place_3"},
                  {4, "frame_picture"}};
    for (const auto& c : frames) EXPECT_EQ(catalog.GetPictureFrame(c.rank), c.frame) << c.rank;
    struct FlagCase {
        const char* code;
        const char* flag;
    } flags[] = {{"KR", "flag_KR"}, {"UK", "flag_GB"}, {"MX", "flag_MX"}, {"PJ", "flag_UN"},
                 {"", "flag_UN"}, {"zz", "flag_UN"}};
    for (const auto& c : flags) EXPECT_EQ(catalog.GetFlagSprite(c.code), c.flag) << c.code;
}

TEST_P(ItemEconomyTest, TheShopListIsAskedForWhenDueAndNotBefore) {
    Connect();
    Load();
    // The load took today's rotation: the next one is the server's next midnight.
    EXPECT_EQ(player->shopUpdateTime, *Services::TimeText::Parse("2024-05-02T00:00:00.000Z"));
    EXPECT_NE(player->GetShopData("Ball-4-Slot-Result"), "");
    const int pages = player->SendCount("GetShopItemList1");
    EXPECT_FALSE(player->UpdateTimeShop());
    StepSeconds(0.2f);
    EXPECT_EQ(player->SendCount("GetShopItemList1"), pages);

    deviceNow += std::chrono::hours(15);  // past the server's midnight
    EXPECT_TRUE(player->UpdateTimeShop());
    EXPECT_EQ(player->SendCount("GetShopItemList1"), pages + 1);
    EXPECT_EQ(player->SendCount("GetShopItemList2"), pages + 1);
    ASSERT_TRUE(Step([&] { return !player->CheckShopEvaluateRandom(); }));
    EXPECT_EQ(player->shopUpdateTime, *Services::TimeText::Parse("2024-05-03T00:00:00.000Z"));
    EXPECT_EQ(player->GetShopData("Avatar-1-Slot-Buy"), "none");
}

TEST_P(ItemEconomyTest, TheShopVideoStateFollowsTheServerDay) {
    Connect();
    Load();
    player->ShopVideoReward();
    ASSERT_TRUE(Step([&] { return player->isReadDataShopVideoReward; }));
    EXPECT_FALSE(player->isShopReward);  // not taken today
    EXPECT_EQ(player->shopInitTime, *Services::TimeText::Parse("2024-05-02T00:00:00.000Z"));
}

INSTANTIATE_TEST_SUITE_P(Paths, ItemEconomyTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
