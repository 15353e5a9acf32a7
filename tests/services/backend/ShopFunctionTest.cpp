/*
 * Plays a signed-in player against the shop, upgrade, video-ball and consume calls, and compares
 * the replies with the balances, items and read-only records left behind. A test starts the
 * service, sets the opening balances, signs the player in, and then seeds whatever state it needs
 * through two functions registered for the tests alone. The clock starts at 09:30 on 1 May 2024
 * and moves when a test adds to it, which is how shop rotations and server days are crossed.
 * Prices come from the server's content, so the expected balances are running sums over the
 * purchases made so far.
 */
#include "services/backend/BackendStore.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "tests/services/backend/CloudFunctionFixture.h"

namespace BackendTest {
namespace {

using nlohmann::json;

class ShopFunctionTest : public CloudFunctionFixture {
protected:
    // This only stores the hook. The functions are registered when the hook is run with the
    // service, so it must be set before a test calls StartService.
    void SetUp() override {
        CloudFunctionFixture::SetUp();
        // Test seams: set a read-only record, hold an item with a number of copies.
        beforeStart = [](BackendService& s) {
            s.Functions().Register("TestSetReadOnly", [](CloudContext& ctx, const json& a) {
                // Each member of the argument becomes one record, so several can be seeded in one
                // call. The values must be strings; get throws on anything else.
                for (auto& [k, v] : a.items()) ctx.SetReadOnlyValue(k, v.get<std::string>());
                return json::object();
            });
            s.Functions().Register("TestHold", [](CloudContext& ctx, const json& a) {
                ItemInstance inst;
                inst.itemId = a.at("ItemId").get<std::string>();
                // Each call makes a new instance, written straight to the store without a purchase
                // or grant, so a test can begin with any number of copies, even 9999.
                inst.itemInstanceId = ctx.NewInstanceId();
                inst.itemClass = a.at("Class").get<std::string>();
                inst.remainingUses = a.at("Uses").get<int>();
                ctx.Store().PutInstance(ctx.PlayerId(), inst);
                return json{{"id", inst.itemInstanceId}};
            });
        };
    }
    // Returns the new instance's id, which ConsumeItem needs; the other helpers go by item id.
    std::string Hold(BackendClient& c, const std::string& item, const std::string& cls, int uses) {
        return Call(c, "TestHold", json{{"ItemId", item}, {"Class", cls}, {"Uses", uses}})["id"];
    }
    // Reads the first instance with this item id and does not add up several. An item without uses
    // counts as 1 and one that is not held as 0.
    int Count(BackendClient& c, const std::string& item) {
        for (const auto& i : Inventory(c))
            if (i.itemId == item) return i.remainingUses.value_or(1);
        return 0;
    }
    // No price is sent: the server has to find it from the key and the bundle. The outcome is
    // under "data" in the reply, which callers unwrap, while a malformed request is tested through
    // Refusal instead.
    json Buy(BackendClient& c, const std::string& key, const std::string& bundle) {
        return Call(c, "BuyShopEvaluateRandom",
                    json{{"range", key}, {"bundleItemId", bundle}, {"catalogversion", "v1"}});
    }
    json Page(BackendClient& c, const char* page) {
        return Call(c, "GetShopItemList", json{{"catalogversion", "v1"}, {"pagenumber", page}});
    }
};

TEST_P(ShopFunctionTest, TheShopRotatesWhenDueAndNotBefore) {
    StartService();
    service->Content().SetInitialBalance("GJ", 2000);
    BackendClient& c = SignedInClient("device-rotation");
    json first = Page(c, "1");
    ASSERT_EQ(first["result"], "ok");
    ASSERT_EQ(first["action"], "update");
    // A reference into first, so first must stay alive and unchanged while data is used.
    const json& data = first["data"]["Data"];
    EXPECT_EQ(data["Shop-UpdateTime-1"]["Value"], "2024-05-02T00:00:00.000Z");
    EXPECT_EQ(data.size(), 13u);  // six slots of caddies and drivers, two keys each, and the time
    EXPECT_EQ(data["Avatar-1-Slot-Buy"]["Value"], "none");
    const std::string avatar = data["Avatar-1-Slot-Result"]["Value"];
    // The exact offer is not fixed here, just its family: rfind from position 0 is a prefix test,
    // which Bundle-0000100 passes and Bundle-0000200 does not.
    EXPECT_EQ(avatar.rfind("Bundle-00001", 0), 0u) << avatar;
    json second = Page(c, "2");
    EXPECT_EQ(second["data"]["Data"]["Ball-4-Slot-Result"]["Value"].get<std::string>().substr(0, 9),
              "Bundle-00");
    EXPECT_FALSE(second["data"]["Data"].contains("Avatar-1-Slot-Result"));

    // Not due: the same offers, and a purchase stays recorded.
    ASSERT_EQ(Buy(c, "Avatar-1-Slot-Result", avatar)["data"]["result"], "ok");
    // Half an hour short of the midnight stored as the update time, so the same rotation must
    // still stand.
    now += std::chrono::hours(14);  // 23:30
    json later = Page(c, "1");
    EXPECT_EQ(later["data"]["Data"]["Avatar-1-Slot-Result"]["Value"], avatar);
    EXPECT_EQ(later["data"]["Data"]["Avatar-1-Slot-Buy"]["Value"], "buy");
    EXPECT_EQ(later["data"]["Data"]["Shop-UpdateTime-1"]["Value"], "2024-05-02T00:00:00.000Z");

    // Due: new offers on sale again, the next rotation a day on.
    now += std::chrono::hours(1);
    // The clock now reads 00:30 on 2 May. The next time is midnight of 3 May, not 24 hours after
    // this request, so rotations stay on the day boundary however late a player looks.
    json next = Page(c, "1");
    EXPECT_EQ(next["data"]["Data"]["Avatar-1-Slot-Buy"]["Value"], "none");
    EXPECT_EQ(next["data"]["Data"]["Shop-UpdateTime-1"]["Value"], "2024-05-03T00:00:00.000Z");
    EXPECT_NE(Refusal(c, "GetShopItemList", json{{"pagenumber", "3"}}), "");
}

TEST_P(ShopFunctionTest, EachPurchaseKindIsChargedAtTheServersPrice) {
    StartService();
    service->Content().SetInitialBalance("GC", 20000);
    service->Content().SetInitialBalance("GJ", 1000);
    BackendClient& c = SignedInClient("device-buyer");
    // Fixes the slot's offer so that its price is known. The update time must lie ahead of the
    // clock, because an offer whose rotation has ended is not sold.
    Call(c, "TestSetReadOnly",
         json{{"Driver-1-Slot-Result", "Bundle-0000400"},
              {"Driver-1-Slot-Buy", "none"},
              {"Shop-UpdateTime-1", "2024-05-02T00:00:00.000Z"}});
    // A slot offer: 20 rookie drivers for 15000 coins.
    json slot = Buy(c, "Driver-1-Slot-Result", "Bundle-0000400")["data"];
    EXPECT_EQ(slot["result"], "ok");
    // The reply names the record that marks the slot as bought, the offer's key with Result
    // replaced by Buy.
    EXPECT_EQ(slot["buyKey"], "Driver-1-Slot-Buy");
    EXPECT_EQ(slot["SubtractCoinUserVirtualCurrency"]["Balance"], 5000);
    EXPECT_EQ(slot["SubtractCoinUserVirtualCurrency"]["BalanceChange"], -15000);
    EXPECT_EQ(Count(c, "Driver-T1-0001000"), 20);
    EXPECT_EQ(ReadOnly(c, "Driver-1-Slot-Buy"), "buy");

    // A ball card's pack: 10 balls for 3500 coins.
    json ball = Buy(c, "BALLCARD-1", "Bundle-0000200")["data"];
    EXPECT_EQ(ball["SubtractCoinUserVirtualCurrency"]["Balance"], 1500);
    EXPECT_EQ(Count(c, "Ball-T2-0010000"), 10);
    // A golf-tee card: 40 tees for 70 jewels.
    json tee = Buy(c, "GOLFTEECARD-4", "Bundle-0001310")["data"];
    EXPECT_EQ(tee["SubtractJewelryUserVirtualCurrency"]["Balance"], 930);
    EXPECT_EQ(Count(c, "GolfTee-T3-0020000"), 40);
    // A coin pack: 2000 coins for 50 jewels.
    json coins = Call(c, "BuyShopVirtualCurrency",
                      json{{"range", "COINCARD-1"},
                           {"bundleItemId", "Bundle-0000900"},
                           {"catalogversion", "v1"}})["data"];
    EXPECT_EQ(coins["result"], "ok");
    EXPECT_EQ(coins["SubtractJewelryUserVirtualCurrency"]["Balance"], 880);
    EXPECT_EQ(coins["AddCoinUserVirtualCurrency"]["Balance"], 3500);
    EXPECT_EQ(coins["addCoin"], 2000);
    // The popups' item purchase: 20 balls of the second pack for 5000 coins would be too
    // dear now; the 10-pack of the third ball for 3500 coins is not.
    auto purchase = [&](const char* item, const char* code, int price) {
        return Run<PurchaseItemResult>(
            [&](auto ok, auto err) { c.PurchaseItem(item, code, price, "v1", ok, err); });
    };
    // The coins stand at 3500 here: 1500 after the ball pack plus 2000 from the coin pack.
    auto dear = purchase("Bundle-0000201", "GC", 5000);
    EXPECT_EQ(dear.Code(), BackendErrorCode::InsufficientFunds);
    // Pins the number as well as the name, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(dear.Code()), 1059);
    auto bought = purchase("Bundle-0000206", "GC", 3500);
    ASSERT_TRUE(bought.Ok());
    EXPECT_EQ(bought.value->virtualCurrency["GC"], 0);
    EXPECT_EQ(Count(c, "Ball-T2-0010002"), 10);
    // The whole sum. Coins: 20000 - 15000 - 3500 + 2000 - 3500 = 0. Jewels: 1000 - 70 - 50 = 880.
    // The refused purchase took nothing, and a currency spent to zero keeps its entry.
    EXPECT_EQ(Balances(c), (std::map<std::string, int>{{"GC", 0}, {"GJ", 880}}));
}

TEST_P(ShopFunctionTest, RefusalsChangeNothing) {
    StartService();
    service->Content().SetInitialBalance("GC", 4000);
    service->Content().SetInitialBalance("GJ", 100);
    BackendClient& c = SignedInClient("device-refused");
    // Three slots in different states: one on sale, one already bought, and one whose price is
    // above the player's jewels.
    Call(c, "TestSetReadOnly",
         json{{"Avatar-1-Slot-Result", "Bundle-0000100"},
              {"Avatar-1-Slot-Buy", "none"},
              {"Avatar-2-Slot-Result", "Bundle-0000101"},
              {"Avatar-2-Slot-Buy", "buy"},
              {"Ball-4-Slot-Result", "Bundle-0000302"},
              {"Ball-4-Slot-Buy", "none"},
              {"Shop-UpdateTime-1", "2024-05-02T00:00:00.000Z"}});
    // These two holdings cause the avatar and ball-card refusals below: an avatar already owned is
    // not sold again, and a stack of 9999 takes no more.
    Hold(c, "Avatar-T3-0020000", "avatar", 1);
    Hold(c, "Ball-T2-0010001", "ball", 9999);
    // Taken after the seeding, so the comparison at the end covers the refused requests alone.
    const auto balances = Balances(c);
    const auto inventory = Inventory(c).size();
    // One row for each reason to refuse. These are ordinary replies with a word in result, unlike
    // the malformed requests further down, which are refused as a whole.
    struct Case {
        const char* key;
        const char* bundle;
        const char* word;
    } words[] = {
        {"Avatar-2-Slot-Result", "Bundle-0000101", "not today buy"},  // bought this rotation
        {"Avatar-1-Slot-Result", "Bundle-0000100", "have an avatar item"},
        {"BALLCARD-2", "Bundle-0000203", "count 9999"},
        {"Ball-4-Slot-Result", "Bundle-0000302", "Lack of jewelry"},  // 200 jewels
        {"BALLPOPUP-1-3", "Bundle-0000202", "Lack of coin"},          // 7000 coins
    };
    for (const auto& k : words)
        EXPECT_EQ(Buy(c, k.key, k.bundle)["data"]["result"], k.word) << k.key;
    // The wrong bundle for a key, a key that sells nothing, a real-money pack.
    EXPECT_NE(Refusal(c, "BuyShopEvaluateRandom",
                      json{{"range", "BALLCARD-1"}, {"bundleItemId", "Bundle-0000203"}}),
              "");
    EXPECT_NE(Refusal(c, "BuyShopEvaluateRandom",
                      json{{"range", "JEWELRYCARD-1_g"}, {"bundleItemId", "Bundle-0001000"}}),
              "");
    EXPECT_EQ(
        Call(c, "BuyShopVirtualCurrency",
             json{{"range", "COINCARD-3"}, {"bundleItemId", "Bundle-0000902"}})["data"]["result"],
        "Lack of jewelry");
    auto purchase = [&](const char* item, const char* code, int price) {
        return Run<PurchaseItemResult>(
                   [&](auto ok, auto err) { c.PurchaseItem(item, code, price, "v1", ok, err); })
            .Code();
    };
    // The player's 4000 coins would cover this pack's 3500, so the refusal comes from the price of
    // 1 sent with the request and not from a lack of funds.
    EXPECT_EQ(purchase("Bundle-0000200", "GC", 1), BackendErrorCode::PriceMismatch);
    EXPECT_EQ(purchase("Bundle-0001000", "GJ", 0), BackendErrorCode::InvalidParams);  // real money
    // The offer of a rotation that has ended is no longer sold.
    now += std::chrono::hours(15);
    // The clock is at 00:30 on 2 May, past the seeded update time, and no page was fetched to
    // rotate the shop. The same request said "Lack of jewelry" before, so the ended rotation is
    // reported ahead of the missing jewels.
    EXPECT_EQ(Buy(c, "Ball-4-Slot-Result", "Bundle-0000302")["data"]["result"], "not today buy");
    EXPECT_EQ(Balances(c), balances);
    EXPECT_EQ(Inventory(c).size(), inventory);
    EXPECT_EQ(Count(c, "Ball-T2-0010001"), 9999);
}

// Follows one stack through two upgrades. Copies: 35 - 10 = 25, then 25 - 20 = 5. Coins: 3500 -
// 1000 = 2500, then 2500 - 2000 = 500. What remains is too little for the next step.
TEST_P(ShopFunctionTest, ADriverIsUpgradedThroughTwoLevels) {
    StartService();
    service->Content().SetInitialBalance("GC", 3500);
    BackendClient& c = SignedInClient("device-upgrade");
    auto upgrade = [&](const char* item) {
        return Call(c, "ItemUpgrade",
                    json{{"upgradeItemId", item}, {"catalogversion", "v1"}})["data"];
    };
    // The item is in the catalog but not in the inventory; an id the catalog does not know gets a
    // different word, tested near the end.
    EXPECT_EQ(upgrade("Driver-T1-0001000")["result"], "no upgradeItemId");  // not held
    Hold(c, "Driver-T1-0001000", "driver", 35);
    // Level 1 to 2: 10 copies and 1000 coins; level 2 to 3: 20 copies and 2000 coins.
    json one = upgrade("Driver-T1-0001000");
    EXPECT_EQ(one["result"], "ok");
    // The level is kept in the instance's custom data as text, so it is compared with "2" and not
    // with a number.
    EXPECT_EQ(one["inventoryupgradeItem"]["CustomData"]["ul"], "2");
    EXPECT_EQ(one["inventoryupgradeItem"]["RemainingUses"], 25);
    EXPECT_EQ(one["SubtractCoinUserVirtualCurrency"]["Balance"], 2500);
    json two = upgrade("Driver-T1-0001000");
    EXPECT_EQ(two["inventoryupgradeItem"]["CustomData"]["ul"], "3");
    EXPECT_EQ(two["inventoryupgradeItem"]["RemainingUses"], 5);
    EXPECT_EQ(two["upgradelevelcount"], 20);
    EXPECT_EQ(two["SubtractCoinUserVirtualCurrency"]["Balance"], 500);
    EXPECT_EQ(upgrade("Driver-T1-0001000")["result"], "Lack of count");  // 40 needed
    Hold(c, "Driver-T2-0010000", "driver", 8);
    // Eight copies are enough to get past the count check, so the 500 coins left are what stops
    // this one.
    EXPECT_EQ(upgrade("Driver-T2-0010000")["result"], "Lack of coin");  // 3000 needed
    EXPECT_EQ(upgrade("Driver-T9-9999999")["result"], "no catalogsitemId");
    EXPECT_EQ(Balances(c)["GC"], 500);
    EXPECT_EQ(Count(c, "Driver-T2-0010000"), 8);
}

TEST_P(ShopFunctionTest, TheVideoBallComesOnceAServerDay) {
    StartService();
    BackendClient& c = SignedInClient("device-video");
    // The result is the text "False" or "True", not a JSON boolean, and tells whether today's ball
    // was taken. dayResult is the next midnight, when it becomes available again.
    json state = Call(c, "GetVideoState", json::object());
    EXPECT_EQ(state["result"], "False");
    EXPECT_EQ(state["dayResult"], "2024-05-02T00:00:00.000Z");
    EXPECT_NE(Refusal(c, "VideoRewardBall", json{{"index", "Ball-T1-0001000"}}),
              "");  // not offered
    const json ask{{"index", "Ball-T2-0010001"}, {"CatalogVersion", "v1"}};
    json granted = Call(c, "VideoRewardBall", ask);
    // The first entry granted is the bundle itself; the ten balls inside it are checked through
    // the inventory.
    EXPECT_EQ(granted["rewardbox"]["ItemGrantResults"][0]["ItemId"], "Bundle-0000203");
    EXPECT_EQ(Count(c, "Ball-T2-0010001"), 10);
    EXPECT_EQ(Call(c, "GetVideoState", json::object())["result"], "True");
    EXPECT_EQ(Call(c, "VideoRewardBall", ask), granted);  // a retry: the same answer
    // Another ball on the same day is refused, while the identical request just above got its kept
    // answer. The count that follows shows that neither granted anything.
    EXPECT_NE(Refusal(c, "VideoRewardBall", json{{"index", "Ball-T2-0010000"}}), "");
    EXPECT_EQ(Count(c, "Ball-T2-0010001"), 10);
    now += std::chrono::hours(15);  // the next server day
    EXPECT_EQ(Call(c, "GetVideoState", json::object())["result"], "False");
    Call(c, "VideoRewardBall", ask);
    // Count reads a single instance, so 20 also shows that the second ten joined the existing
    // stack.
    EXPECT_EQ(Count(c, "Ball-T2-0010001"), 20);
}

TEST_P(ShopFunctionTest, ConsumingToZeroRemovesTheItem) {
    StartService();
    BackendClient& c = SignedInClient("device-consume");
    const std::string id = Hold(c, "Ball-T2-0010000", "ball", 2);
    auto consume = [&] {
        return Run<ConsumeItemResult>([&](auto ok, auto err) { c.ConsumeItem(id, 1, ok, err); });
    };
    EXPECT_EQ(consume().value->remainingUses, 1);
    // Using the last copy still succeeds and reports 0; it is the call after it that fails.
    EXPECT_EQ(consume().value->remainingUses, 0);
    EXPECT_EQ(Count(c, "Ball-T2-0010000"), 0);
    // Count would also give 0 for an instance left with no uses, so this error is what proves the
    // instance is gone.
    EXPECT_EQ(consume().Code(), BackendErrorCode::ItemNotOwned);
}

// Each test above runs once for every value listed here, so a further path added to Values would
// put the whole suite through it.
INSTANTIATE_TEST_SUITE_P(InProcess, ShopFunctionTest, testing::Values(Path::InProcess), PathName);

}  // namespace
}  // namespace BackendTest
