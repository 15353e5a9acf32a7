// The inventory archive and the catalog rules over a small hand-made catalog, without a
// back-end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/json/JsonValue.h"
#include "engine/scene/World.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "services/backend/TimeText.h"
#include "tests/common/SourceTree.h"

namespace {

using E = ItemDefine::ECategory;
using Services::CatalogItem;
using Services::ItemInstance;

// Without bundled ids the item has no bundle at all, rather than an empty one.
CatalogItem Item(const std::string& id, const std::string& cls, const std::string& custom,
                 std::vector<std::string> bundled = {}) {
    CatalogItem c;
    c.itemId = id;
    c.itemClass = cls;
    c.displayName = id + " name";
    c.customData = custom;
    if (!bundled.empty()) c.bundle = Services::CatalogBundle{std::move(bundled), {}};
    return c;
}

// The scope member keeps the world current for the whole test, so the Instance() calls find this
// world's objects; declared after the world, it ends first.
class InventoryArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        player = PlayerData::Instance();
        // Player and archive both read now through their lambdas, so a test that moves now moves
        // expiry and the weekly rotation together.
        player->utcNow = [this] { return now; };
        archive = InventoryArchive::Instance();
        archive->utcNow = [this] { return now; };
        // Time bundles name the item they stand for in BPT-ITEMID. Plain-Bundle has no BPT, so it
        // is no time bundle. Pack-Drop and Pack-Offer share the product id "sub", but just
        // Pack-Drop has a BPT.
        player->SetCatalogItems({
            Item("Ball-A", "ball", R"({"grade":"t2","DefaultBall":"x"})"),
            Item("Ball-B", "ball", R"({"grade":"t3"})"),
            Item("Ball-C", "ball", R"({"grade":"t3"})"),
            Item("Tee-A", "golftee", R"({"grade":"t2"})"),
            Item("Driver-A", "driver", R"({"grade":"t5","uldistance-1":"430","uldistance-3":"438"})"),
            Item("Time-Ball-B", "ball", R"({"BPT":"30d","BPT-ITEMID":"Ball-B"})", {"Ball-B"}),
            Item("Time-Ball-C", "ball", R"({"BPT":"30d","BPT-ITEMID":"Ball-C"})", {"Ball-C"}),
            Item("Time-Tee-A", "golftee", R"({"BPT":"30d","BPT-ITEMID":"Tee-A"})", {"Tee-A"}),
            Item("Time-Driver", "driver", R"({"BPT":"30d","BPT-ITEMID":"Driver-A"})",
                 {"Driver-A"}),
            Item("Pack-Drop", "drop", R"({"BPT":"30d","productid":"sub"})", {"Drop-1"}),
            Item("Pack-Offer", "drop", R"({"productid":"sub","BPC":"1"})", {"Drop-1"}),
            Item("Plain-Bundle", "ball", R"({"imagename":"x"})", {"Ball-B"}),
        });
    }
    // Leaving uses out makes an item without a count, which differs from a count of zero.
    ItemInstance Held(const std::string& id, const std::string& cls, const std::string& instance,
                      std::optional<int> uses = std::nullopt) {
        ItemInstance i;
        i.itemId = id;
        i.itemClass = cls;
        i.itemInstanceId = instance;
        i.remainingUses = uses;
        return i;
    }
    // The content "x" only marks the instance as a bundle; the item it stands for is found through
    // the catalog. A negative left gives a bundle that has already run out.
    ItemInstance Bundle(const std::string& id, const std::string& cls,
                        const std::string& instance, std::chrono::hours left) {
        ItemInstance i = Held(id, cls, instance);
        i.bundleContents = {"x"};
        i.expiration = now + left;
        return i;
    }

    Engine::World world;
    Engine::World::Scope scope{world};
    Services::TimePoint now = *Services::TimeText::Parse("2024-05-01T09:30:00.000Z");
    PlayerData* player = nullptr;
    InventoryArchive* archive = nullptr;
};

// The rows build on each other in one archive, so their order matters and each count includes what
// earlier rows left behind.
TEST_F(InventoryArchiveTest, WhatIsHeldAndWhatIsKeptAsATimeBundle) {
    struct Case {
        ItemInstance instance;
        bool added;
        size_t balls, timeBalls, timeDrivers;
    } cases[] = {
        {Held("Ball-B", "ball", "i1", 5), true, 1, 0, 0},
        {Held("Ball-B", "ball", "i1", 3), true, 1, 0, 0},  // the same instance replaced
        {Held("Ball-B", "ball", "i2", 9), true, 2, 0, 0},  // another instance of the id
        {Held("Pack", "currency", "c1"), true, 2, 0, 0},    // kept nowhere
        {Bundle("Plain-Bundle", "ball", "b0", std::chrono::hours(5)), false, 2, 0, 0},
        {Bundle("Time-Ball-C", "ball", "t1", std::chrono::hours(5)), false, 2, 1, 0},
        {Bundle("Time-Ball-B", "ball", "t2", std::chrono::hours(-1)), false, 2, 1, 0},  // expired
        {Bundle("Time-Driver", "driver", "t3", std::chrono::hours(5)), false, 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instance.itemInstanceId);
        // False does not mean the instance was dropped: Time-Ball-C returns false, yet the time
        // ball count goes from 0 to 1.
        EXPECT_EQ(archive->AddItem(c.instance), c.added);
        EXPECT_EQ(archive->GetCount(E::ball), c.balls);
        EXPECT_EQ(archive->GetBundleTimeCount(E::ball), c.timeBalls);
    }
    EXPECT_EQ(archive->GetItem(E::ball, "Ball-B")->remainingUses, 3);  // first in list order
    EXPECT_EQ(archive->GetCount(), 3u);
    // For a ball this is the id of the item inside, not "Time-Ball-C"; an index past the end gives
    // an empty string.
    EXPECT_EQ(archive->GetBundleTimeIndexItemID(E::ball, 0), "Ball-C");
    EXPECT_EQ(archive->GetBundleTimeIndexItemID(E::ball, 1), "");
    // Removes one instance, the first with that id: i1 goes and i2 then answers for Ball-B.
    EXPECT_TRUE(archive->DelItem("ball", "Ball-B"));
    EXPECT_EQ(archive->GetItem(E::ball, "Ball-B")->itemInstanceId, "i2");
    // An empty class finds no list to delete from, even though Ball-B is still held.
    EXPECT_FALSE(archive->DelItem("", "Ball-B"));
    archive->ClearAll();
    EXPECT_EQ(archive->GetCount(), 0u);
}

TEST_F(InventoryArchiveTest, DisplayListsMergeHeldItemsWithLiveTimeBundles) {
    archive->AddItem(Held("Ball-B", "ball", "i1", 5));
    archive->AddItem(Bundle("Time-Ball-C", "ball", "t1", std::chrono::hours(2)));
    archive->AddItem(Bundle("Time-Ball-B", "ball", "t2", std::chrono::hours(2)));  // B is held
    archive->AddItem(Bundle("Time-Tee-A", "golftee", "t3", std::chrono::hours(1)));
    // Ball-B counts once although it is both held and in a live bundle; Ball-C comes from its
    // bundle alone. That makes two.
    ASSERT_EQ(archive->GetAllTypeItemCount(E::ball), 2u);
    EXPECT_EQ(archive->GetAllTypeItemIndex(E::ball, 0)->itemId, "Ball-B");
    const ItemInstance* shown = archive->GetAllTypeItemIndex(E::ball, 1);
    EXPECT_EQ(shown->itemId, "Ball-C");
    // A ball shown from a time bundle gets a use count of 1, while the tee below gets none.
    EXPECT_EQ(shown->remainingUses, 1);
    EXPECT_EQ(shown->displayName, "Ball-C name");
    ASSERT_EQ(archive->GetAllTypeItemCount(E::golftee), 1u);
    EXPECT_EQ(archive->GetAllTypeItemIndex(E::golftee, 0)->remainingUses, std::nullopt);
    // The time list shows every live bundle, held items too, with its own instance id.
    EXPECT_EQ(archive->GetAllTypeItemCount(E::time), 3u);
    // t2 was added after t1 but comes first, so an index here does not follow the order of adding.
    EXPECT_EQ(archive->GetAllTypeItemIndex(E::time, 0)->itemInstanceId, "t2");
    // Three entries take indexes 0 to 2; one past the end gives null.
    EXPECT_EQ(archive->GetAllTypeItemIndex(E::time, 3), nullptr);
    EXPECT_FALSE(archive->IsExpireTimeItem("Ball-C"));
    EXPECT_TRUE(archive->IsExpireTimeItem("Ball-A"));  // no time bundle at all

    // The tee had exactly one hour, so this lands on its expiration itself, and a bundle already
    // counts as expired at that instant.
    now += std::chrono::hours(1);  // the tee's bundle runs out, the balls' do not
    EXPECT_EQ(archive->GetAllTypeItemCount(E::time), 2u);
    EXPECT_EQ(archive->GetAllTypeItemCount(E::golftee), 0u);
    EXPECT_TRUE(archive->IsExpireTimeItem("Tee-A"));
}

// The offer is matched by product id, not by its own id: holding Pack-Drop answers for Pack-Offer
// because both carry "sub".
TEST_F(InventoryArchiveTest, DropBundlesAnswerForTheirStoreProduct) {
    EXPECT_TRUE(archive->IsExpireBundleTimeDropItem("Pack-Offer"));  // none held
    EXPECT_FALSE(archive->IsExpireBundleTimeDropItem("Ball-A"));     // no product id
    archive->AddItem(Bundle("Pack-Drop", "drop", "d1", std::chrono::hours(3)));
    EXPECT_FALSE(archive->IsExpireBundleTimeDropItem("Pack-Offer"));
    EXPECT_EQ(archive->GetAllTypeItemCount(E::drop), 1u);
    // A drop bundle has no BPT-ITEMID, so its own id comes back here, unlike for the balls.
    EXPECT_EQ(archive->GetBundleTimeIndexItemID(E::drop, 0), "Pack-Drop");
    now += std::chrono::hours(3);
    EXPECT_TRUE(archive->IsExpireBundleTimeDropItem("Pack-Offer"));
}

// Each step adds the same instance d1 again, which replaces the stored copy; changing the local
// driver alone would not reach the archive.
TEST_F(InventoryArchiveTest, UpgradeLevelsAndTheirDistances) {
    ItemInstance driver = Held("Driver-A", "driver", "d1");
    archive->AddItem(driver);
    EXPECT_EQ(archive->GetItemUpgradeLevel("Driver-A"), 1);  // no "ul"
    // Level 1 reads the catalog key uldistance-1, here 430; level 3 below reads uldistance-3,
    // which is 438.
    EXPECT_EQ(archive->GetItemUpgradeLevelDistance("Driver-A"), 430.f);
    driver.customData["ul"] = "3";
    archive->AddItem(driver);
    EXPECT_EQ(archive->GetItemUpgradeLevel("Driver-A"), 3);
    EXPECT_EQ(archive->GetItemUpgradeLevelDistance("Driver-A"), 438.f);
    // The second argument asks for a given level instead of the held one; the catalog has no
    // uldistance-2, so the distance is 0.
    EXPECT_EQ(archive->GetItemUpgradeLevelDistance("Driver-A", 2), 0.f);  // no such level
    driver.customData["ul"] = "3x";
    archive->AddItem(driver);
    // "3x" is not taken as 3: text after the digits makes the value unusable and the level falls
    // back to 1, as it does for an item not held.
    EXPECT_EQ(archive->GetItemUpgradeLevel("Driver-A"), 1);
    EXPECT_EQ(archive->GetItemUpgradeLevel("Not-Held"), 1);
}

TEST_F(InventoryArchiveTest, LaterInventoriesBadgeOnlyWhatIsNew) {
    Services::InventoryResult start;
    start.inventory = {Held("Ball-B", "ball", "i1", 5), Held("Driver-A", "driver", "d1")};
    start.virtualCurrency = {{"GC", 700}, {"GJ", 20}};
    // The first inventory is the baseline: its items get no badges, and later inventories are
    // compared with it.
    player->OnPrivateCompleteGetUserInventory(start);  // the start-up inventory
    EXPECT_EQ(archive->GetBadgeCount(), 0u);
    EXPECT_EQ(player->Coin, 700);
    EXPECT_TRUE(player->isFirstInventory);

    Services::InventoryResult same = start;
    // The same items with the same counts leave nothing new to badge.
    player->OnCompleteGetUserInventory(same);
    EXPECT_EQ(archive->GetBadgeCount(), 0u);

    // Of six entries three get a badge: the ball whose count went from 5 to 4, the new tee and the
    // time bundle. The driver is unchanged, and the currency pack and plain bundle are not badged.
    Services::InventoryResult later = start;
    later.inventory[0].remainingUses = 4;  // changed since: badged again
    later.inventory.push_back(Held("Tee-A", "golftee", "g1"));
    later.inventory.push_back(Held("Pack", "currency", "c1"));
    later.inventory.push_back(Bundle("Time-Ball-C", "ball", "t1", std::chrono::hours(1)));
    later.inventory.push_back(Bundle("Plain-Bundle", "ball", "b1", std::chrono::hours(1)));
    player->OnCompleteGetUserInventory(later);
    EXPECT_EQ(archive->GetBadgeCount(), 3u);
    EXPECT_TRUE(archive->IsBadge(later.inventory[0]));
    // Index 2 is the tee, the first entry appended after the two from the start.
    EXPECT_TRUE(archive->IsBadge(later.inventory[2]));
    EXPECT_TRUE(archive->dicItemBadges.count("t1"));  // a time bundle by its instance
    EXPECT_EQ(archive->GetItem(E::ball, "Ball-B")->remainingUses, 4);
}

TEST_F(InventoryArchiveTest, BoughtProductsReadAndSaveAsPairs) {
    Services::UserDataResult data;
    // The first pair for an id wins, so p1 is 2 and not 5. A part without a colon is dropped, and
    // a count that is not a number reads as 0.
    data.data["BuyProduct"].value = "p1:2,p1:5,broken,p2:1,p3:x";
    player->OnCompleteBuyProductGetUserData(data);
    EXPECT_EQ(player->GetBuyProductCount("p1"), 2);
    EXPECT_EQ(player->GetBuyProductCount("p2"), 1);
    EXPECT_EQ(player->GetBuyProductCount("p3"), 0);
    EXPECT_FALSE(player->IsBuyProduct("broken"));
    // Adds one to the stored count, 1 to 2 for p2, and starts an unknown product at 1. Counts are
    // kept as text.
    player->AddBuyProduct("p2");
    player->AddBuyProduct("new");
    EXPECT_EQ(player->dicBuyProducts["p2"], "2");
    EXPECT_EQ(player->dicBuyProducts["new"], "1");
    player->OnCompleteBuyProductGetUserData({});  // no record: unchanged
    EXPECT_EQ(player->GetBuyProductCount("new"), 1);
}

TEST_F(InventoryArchiveTest, PriceChecksBeforeAPurchase) {
    CatalogItem jewels = Item("J", "ball", "");
    jewels.virtualCurrencyPrices = {{"GJ", 80}};
    player->Coin = 0;
    // One short of the price of 80 is refused; exactly 80 is enough.
    player->Jewelry = 79;
    // A currency the item has no price in does not block the purchase, even with a balance of 0,
    // whereas a null item is refused.
    EXPECT_TRUE(player->CheckBuyCoinVirtualCurrency(&jewels));  // no coin price
    EXPECT_FALSE(player->CheckBuyJewelryVirtualCurrency(&jewels));
    player->Jewelry = 80;
    EXPECT_TRUE(player->CheckBuyJewelryVirtualCurrency(&jewels));
    EXPECT_FALSE(player->CheckBuyCoinVirtualCurrency(nullptr));
    CatalogItem huge = Item("H", "ball", "");
    // The price is above INT32_MAX, 2147483647. Squeezed into a signed 32-bit number it would turn
    // into -294967296 and look affordable, so the comparison has to be made in a wider type.
    huge.virtualCurrencyPrices = {{"GC", 4000000000u}};
    player->Coin = INT32_MAX;
    EXPECT_FALSE(player->CheckBuyCoinVirtualCurrency(&huge));
    EXPECT_TRUE(PlayerData::IsJewelryProduct(&jewels));
}

// DV holds day:item pairs joined by "_", and a part without a colon is skipped. A swap also
// depends on the target's own rule: A names B for all days, yet gets it on Monday, the day B's
// rule names, and not on Tuesday.
TEST_F(InventoryArchiveTest, TheWeeklyRotationFollowsTheServerClock) {
    player->SetCatalogItems({
        Item("A", "ball", R"({"DT":"WR","DV":"ALL:B"})"),
        Item("B", "ball", R"({"DT":"WR","DV":"MON:B"})"),
        Item("C", "ball", R"({"DT":"WR","DV":"broken_SUN:D"})"),
        Item("D", "ball", R"({"DT":"other"})"),
    });
    const auto at = [&](const char* day) { now = *Services::TimeText::Parse(day); };
    at("2024-05-06T10:00:00.000Z");  // a Monday
    EXPECT_EQ(player->GetDiscountItemID("A"), "B");
    // On this Monday "ALL" gives the same 1 as "MON"; the full day name is not recognised and
    // gives 0.
    EXPECT_EQ(player->GetDayOfWeek("MON"), 1);
    EXPECT_EQ(player->GetDayOfWeek("Monday"), 0);
    EXPECT_EQ(player->GetDayOfWeek("ALL"), 1);
    at("2024-05-07T10:00:00.000Z");  // Tuesday
    EXPECT_EQ(player->GetDiscountItemID("A"), "A");
    at("2024-05-05T10:00:00.000Z");  // Sunday: D does not rotate, so C stays
    EXPECT_EQ(player->GetDiscountItemID("C"), "C");
    EXPECT_EQ(player->GetDiscountItemID("D"), "D");
    // Being in the catalog is enough here, even for D, which does not rotate; an unknown id gives
    // false.
    EXPECT_TRUE(player->IsDiscountItemID("D"));
    EXPECT_FALSE(player->IsDiscountItemID("nothing"));
    // The server-corrected clock decides: a server a day behind still has Monday.
    at("2024-05-07T10:00:00.000Z");
    // The span is taken off the local clock: Tuesday 10:00 less 24 hours is Monday 10:00, so B is
    // back.
    player->timerSyncTimeSpan = std::chrono::hours(24);
    EXPECT_EQ(player->GetDiscountItemID("A"), "B");
}

TEST_F(InventoryArchiveTest, ShopRepliesChangeOnlyWhatTheyMay) {
    // Fills in just the function's JSON, the part of the result these replies vary.
    const auto reply = [](const std::string& json) {
        Services::CloudFunctionResult r;
        r.functionResult = json;
        return r;
    };
    const auto before = player->shopUpdateTime;
    player->OnCompleteGetShopItemList(reply(
        R"({"result":"ok","action":"update","data":{"Data":{"Ball-4-Slot-Result":{"Value":"X"},)"
        R"("Unknown-Key":{"Value":"Y"}}}})"));
    // A key the shop data already has is overwritten; an unknown one is not added.
    EXPECT_EQ(player->GetShopData("Ball-4-Slot-Result"), "X");
    EXPECT_FALSE(player->dicShopData.count("Unknown-Key"));
    EXPECT_EQ(player->shopUpdateTime, before);  // no next rotation: still due
    player->OnCompleteGetShopItemList(reply(
        R"({"result":"fail","action":"update","data":{"Data":{"Ball-4-Slot-Result":{"Value":"Z"},)"
        R"("Shop-UpdateTime-1":{"Value":"2030-01-01T00:00:00.000Z"}}}})"));
    // With the result "fail" nothing is applied, neither the slot value nor the next rotation
    // time.
    EXPECT_EQ(player->GetShopData("Ball-4-Slot-Result"), "X");
    EXPECT_EQ(player->shopUpdateTime, before);

    // The video state: an empty result changes no flag; the day alone is read.
    player->isShopReward = true;
    player->CompleteShopVideoReward(reply(R"({"result":"","dayResult":"2024-05-02T00:00:00Z"})"));
    EXPECT_TRUE(player->isShopReward);
    // Set even when the result is empty, so it tells that an answer came, not that a reward was
    // taken.
    EXPECT_TRUE(player->isReadDataShopVideoReward);
    // The result is the text "false", not a JSON boolean, and it does clear the flag.
    player->CompleteShopVideoReward(reply(R"({"result":"false"})"));
    EXPECT_FALSE(player->isShopReward);
}

// Before sign-in the tutorial plays with the offline catalog: the two fallback balls and
// the driver the server gives a new account, with the server's name, picture and grade.
TEST_F(InventoryArchiveTest, TheOfflineCatalogHasTheFallbackBallsAndTheNewAccountsDriver) {
    player->SetTempCustomItem();
    // SetUp had put in twelve items, so a size of three shows that the offline catalog replaces
    // the old one instead of adding to it.
    EXPECT_EQ(player->dicCatalogs.size(), 3u);
    EXPECT_EQ(player->GetDefaultBall(), "Ball-T1-0001000");
    const std::string driver = player->GetDefaultDriver();
    // Reads the server's own catalog from the source tree, so a change to the new account's driver
    // there fails this test until the offline copy matches.
    std::ifstream in(SourceContent() / "backend" / "catalog.json");
    std::stringstream text;
    text << in.rdbuf();
    auto catalog = Engine::JsonValue::Parse(text.str());
    ASSERT_TRUE(catalog);
    // Points into the parsed catalog, which must therefore live until the last check.
    const Engine::JsonValue* granted = nullptr;
    for (const auto& item : (*catalog)["Items"])
        if (item["CustomData"]["DefaultDriver"].AsString() == "DefaultDriver") granted = &item;
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(driver, (*granted)["ItemId"].AsString());
    ASSERT_NE(player->GetCatalog(driver), nullptr);
    EXPECT_EQ(player->GetCatalog(driver)->displayName, (*granted)["DisplayName"].AsString());
    EXPECT_EQ(player->GetCatalogCustomData(driver, "imagename"),
              (*granted)["CustomData"]["imagename"].AsString());
    EXPECT_EQ(player->GetCatalogCustomDataGradeString(driver), "BASIC");
    EXPECT_EQ(player->GetCatalogCustomDataFloat("Ball-T3-0020004", "CONCENTRATION"), 30.f);
    // Works from the id alone, without a catalog; an id it does not know gives an empty string.
    EXPECT_EQ(PlayerData::GetFakeCustomDataImageName("Ball-T3-0020004"), "FOCUS");
    EXPECT_EQ(PlayerData::GetFakeCustomDataImageName("Ball-A"), "");
}

}  // namespace
