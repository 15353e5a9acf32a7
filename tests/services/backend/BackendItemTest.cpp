/*
 * Checks what a player can buy, use up and redeem: catalog entries, purchases in virtual currency,
 * counted uses, store receipts and timed bundles. Each test starts the service, signs in a client
 * under a device id of its own and makes its calls through Run, which turns the ok and err
 * callbacks into one outcome with a value or an error code. The tests that spend or grant then
 * read the balances or the inventory back, so a refusal that still changed something would show.
 */
#include "tests/common/BackendFixture.h"

namespace BackendTest {
namespace {

class BackendItemTest : public BackendFixture {
protected:
    // A failed call is reported by the EXPECT and then yields an empty map, so a lookup with []
    // reads 0 and the test carries on. ASSERT cannot stand here, because it needs a function that
    // returns void.
    std::map<std::string, int> Balances(BackendClient& c) {
        auto r = Run<std::map<std::string, int>>(
            [&](auto ok, auto err) { c.GetUserVirtualCurrency(ok, err); });
        EXPECT_TRUE(r.Ok());
        return r.value.value_or(std::map<std::string, int>{});
    }
};

TEST_P(BackendItemTest, CatalogCarriesTheItemsTheGameReads) {
    StartService();
    BackendClient& c = SignedInClient("device-catalog");
    auto r =
        Run<std::vector<CatalogItem>>([&](auto ok, auto err) { c.GetCatalogItems("v1", ok, err); });
    ASSERT_TRUE(r.Ok());
    std::map<std::string, const CatalogItem*> byId;
    // The map points into the vector held by r, so r must stay alive and unchanged while byId is
    // used.
    for (const auto& item : *r.value) byId[item.itemId] = &item;
    // customKey is a piece of the raw customData text, quotes included. A case with key and value,
    // such as COINBONUS with 20, matches just when both stand together with no space after the
    // colon.
    struct Case {
        const char* id;
        const char* cls;
        const char* customKey;
    } cases[] = {{"Driver-T1-0001000", "driver", "\"DefaultDriver\""},
                 {"Ball-T1-0001000", "ball", "\"DefaultBall\""},
                 {"Driver-T5-0040002", "driver", "\"uldistance-7\":\"596\""},
                 {"Avatar-T4-0030001", "avatar", "\"COINBONUS\":\"20\""},
                 {"GolfTee-T3-0020002", "golftee", "\"CONCENTRATION\":\"6\""},
                 {"Bundle-0000200", "ball", "\"BALLCARD\":\"1\""},
                 {"Bundle-0001010", "currency", "\"inapp_g\":\"golf_jewels06\""},
                 {"Bundle-0001230", "drop", "\"BPT\":\"30d\""},
                 {"Bundle-0005250", "currency", "\"ADMOVIEREWARD-1-1\""}};
    for (const auto& c : cases) {
        // The count check comes first because [] on a missing id would insert a null pointer,
        // which the next line would follow. Within this loop c is the case, not the client.
        ASSERT_TRUE(byId.count(c.id)) << c.id;
        EXPECT_EQ(byId[c.id]->itemClass, c.cls) << c.id;
        EXPECT_NE(byId[c.id]->customData.find(c.customKey), std::string::npos) << c.id;
    }
    EXPECT_EQ(byId["Bundle-0000700"]->virtualCurrencyPrices.at("GJ"), 750u);
    // An unknown catalog version is a successful call with an empty list, not an error.
    auto none = Run<std::vector<CatalogItem>>(
        [&](auto ok, auto err) { c.GetCatalogItems("v999", ok, err); });
    ASSERT_TRUE(none.Ok());
    EXPECT_TRUE(none.value->empty());
}

TEST_P(BackendItemTest, PurchaseChargesTheCatalogPriceOrNothing) {
    StartService();
    // The opening balance is set before the player signs in, and the sums below start from it:
    // 5000 - 3500 = 1500.
    service->Content().SetInitialBalance("GC", 5000);
    BackendClient& c = SignedInClient("device-buy");
    // shownPrice is what the client claims the item costs. The first case claims 1 for a bundle
    // that sells for 3500 further down; the third names 7000, more than the 5000 held, so it fails
    // on funds.
    struct Case {
        const char* item;
        const char* code;
        int shownPrice;
        BackendErrorCode expected;
    } refused[] = {
        {"Bundle-0000200", "GC", 1, BackendErrorCode::PriceMismatch},     // price from the client
        {"Bundle-0000200", "GJ", 3500, BackendErrorCode::InvalidParams},  // not sold for jewels
        {"Bundle-0000202", "GC", 7000, BackendErrorCode::InsufficientFunds},
        {"No-Such-Item", "GC", 1, BackendErrorCode::ItemNotFound},
    };
    for (const auto& r : refused) {
        auto o = Run<PurchaseItemResult>(
            [&](auto ok, auto err) { c.PurchaseItem(r.item, r.code, r.shownPrice, "", ok, err); });
        EXPECT_EQ(o.Code(), r.expected) << r.item;
    }
    // Still the full 5000 after four refusals, so none of them took a part payment.
    EXPECT_EQ(Balances(c)["GC"], 5000);

    auto bought = Run<PurchaseItemResult>(
        [&](auto ok, auto err) { c.PurchaseItem("Bundle-0000200", "GC", 3500, "v1", ok, err); });
    ASSERT_TRUE(bought.Ok());
    EXPECT_EQ(bought.value->virtualCurrency.at("GC"), 1500);
    // The bundle, then its ten balls as one stacked instance.
    ASSERT_EQ(bought.value->items.size(), 2u);
    EXPECT_EQ(bought.value->items[0].itemId, "Bundle-0000200");
    // The contents name every ball, ten entries, while the inventory gets one instance with ten
    // uses. A count of items and a count of uses therefore differ.
    EXPECT_EQ(bought.value->items[0].bundleContents.size(), 10u);
    EXPECT_EQ(bought.value->items[1].itemId, "Ball-T2-0010000");
    EXPECT_EQ(bought.value->items[1].remainingUses, 10);
    EXPECT_EQ(Balances(c)["GC"], 1500);
}

TEST_P(BackendItemTest, ConsumingCountsDownAndRemovesTheLastUse) {
    StartService();
    service->Content().SetInitialBalance("GC", 10000);
    BackendClient& c = SignedInClient("device-consume");
    auto bought = Run<PurchaseItemResult>(
        [&](auto ok, auto err) { c.PurchaseItem("Bundle-0000200", "GC", 3500, "", ok, err); });
    ASSERT_TRUE(bought.Ok());
    // Index 1 is the stack of balls; index 0 is the bundle itself.
    const std::string id = bought.value->items[1].itemInstanceId;
    // The steps share one stack of ten and depend on their order. Asking for 0 or 11 is refused
    // and takes nothing, so 4 leaves 6 and the next 6 leaves 0. With the last use the instance is
    // gone, hence ItemNotOwned rather than NoRemainingUses for the final step.
    struct Step {
        int count;
        BackendErrorCode code;
        int remaining;
    } steps[] = {{0, BackendErrorCode::InvalidParams, 0},
                 {11, BackendErrorCode::NoRemainingUses, 0},
                 {4, BackendErrorCode::Success, 6},
                 {6, BackendErrorCode::Success, 0},
                 {1, BackendErrorCode::ItemNotOwned, 0}};
    for (const auto& s : steps) {
        auto r =
            Run<ConsumeItemResult>([&](auto ok, auto err) { c.ConsumeItem(id, s.count, ok, err); });
        EXPECT_EQ(r.Code(), s.code) << s.count;
        if (r.Ok()) {
            EXPECT_EQ(r.value->remainingUses, s.remaining);
        }
    }
    auto inv = Run<InventoryResult>([&](auto ok, auto err) { c.GetUserInventory(ok, err); });
    ASSERT_TRUE(inv.Ok());
    EXPECT_TRUE(inv.value->inventory.empty());
}

TEST_P(BackendItemTest, ReceiptsGrantTheirProductOnce) {
    StartService();
    BackendClient& c = SignedInClient("device-receipt");
    const std::string receipt = R"({"orderId":"GPA.1","productId":"golf_jewels01"})";
    // The signature covers the exact receipt text, so the same string has to be passed on
    // unchanged.
    const std::string signature = service->SignReceipt(receipt);

    // A guessed key and the key every copy of the game once shared.
    for (const char* key : {"guess", "golf-local-store-key"}) {
        auto forged = Run<ReceiptValidationResult>([&](auto ok, auto err) {
            c.ValidateReceipt("google", receipt, Crypto::HmacSha256Hex(key, receipt), ok, err);
        });
        EXPECT_EQ(forged.Code(), BackendErrorCode::ReceiptInvalid) << key;
    }
    // The signature is good here, but the product is not found under the other store. The order
    // can still be redeemed below, so a refused attempt does not use it up.
    auto wrongStore = Run<ReceiptValidationResult>(
        [&](auto ok, auto err) { c.ValidateReceipt("apple", receipt, signature, ok, err); });
    EXPECT_EQ(wrongStore.Code(), BackendErrorCode::ItemNotFound);

    // Read before the grant so that the check holds whatever jewels a new player starts with; the
    // product adds 90.
    const int before = Balances(c)["GJ"];
    auto granted = Run<ReceiptValidationResult>(
        [&](auto ok, auto err) { c.ValidateReceipt("google", receipt, signature, ok, err); });
    ASSERT_TRUE(granted.Ok());
    EXPECT_EQ(granted.value->virtualCurrency.at("GJ"), before + 90);
    // The same order a second time is refused, and the balance stays at before + 90 rather than
    // before + 180.
    auto replay = Run<ReceiptValidationResult>(
        [&](auto ok, auto err) { c.ValidateReceipt("google", receipt, signature, ok, err); });
    EXPECT_EQ(replay.Code(), BackendErrorCode::ReceiptAlreadyUsed);
    EXPECT_EQ(Balances(c)["GJ"], before + 90);
}

TEST_P(BackendItemTest, ACappedPackIsGrantedUpToItsCapCountedOnTheServer) {
    StartService();
    BackendClient& c = SignedInClient("device-cap");
    // Google Play names the mega deal by its store product id; its cap is one.
    const auto validate = [&](const std::string& order) {
        // The order is pasted in unescaped, so it must hold no quotes or backslashes. Each receipt
        // is properly signed, which leaves the order number and the cap as the grounds for
        // refusal.
        const std::string receipt =
            R"({"orderId":")" + order + R"(","productId":"com.hobnel.qev_product_7"})";
        return Run<ReceiptValidationResult>([&](auto ok, auto err) {
            c.ValidateReceipt("google", receipt, service->SignReceipt(receipt), ok, err);
        });
    };
    const auto held = [&] {
        auto inv = Run<InventoryResult>([&](auto ok, auto err) { c.GetUserInventory(ok, err); });
        return inv.Ok() ? inv.value->inventory.size() : size_t{0};
    };
    auto first = validate("GPA.cap-1");
    ASSERT_TRUE(first.Ok()) << BackendErrorName(first.Code());
    ASSERT_FALSE(first.value->grantedItems.empty());
    EXPECT_EQ(first.value->grantedItems.front().itemId, "Bundle-0001104");
    // Counted after the one allowed grant; the two refused receipts below must leave this number
    // as it is.
    const size_t after = held();

    // The player's own "BuyProduct" counter is theirs to write; the server's is not.
    auto reset = Run<int64_t>([&](auto ok, auto err) {
        c.UpdateUserData({{"BuyProduct", ""}}, std::nullopt, ok, err);
    });
    ASSERT_TRUE(reset.Ok());
    // A fresh order with a good signature is still refused after the player blanked the counter,
    // so the cap does not rest on that value.
    EXPECT_EQ(validate("GPA.cap-2").Code(), BackendErrorCode::PurchaseLimitReached);
    // The first receipt played again is known as redeemed, whatever the cap.
    EXPECT_EQ(validate("GPA.cap-1").Code(), BackendErrorCode::ReceiptAlreadyUsed);
    EXPECT_EQ(held(), after);
}

TEST_P(BackendItemTest, TimeBundlesRunOut) {
    StartService();
    BackendClient& c = SignedInClient("device-time");
    const std::string receipt = R"({"orderId":"GPA.2","productId":"golf_unlimit01"})";
    auto granted = Run<ReceiptValidationResult>([&](auto ok, auto err) {
        c.ValidateReceipt("google", receipt,
                          service->SignReceipt(receipt), ok, err);
    });
    ASSERT_TRUE(granted.Ok());
    auto inv = Run<InventoryResult>([&](auto ok, auto err) { c.GetUserInventory(ok, err); });
    ASSERT_TRUE(inv.Ok());
    // The drop pack and the three ball bundles it draws run for 30 days; the
    // one ball each bundle holds is the player's to keep.
    int timed = 0;
    for (const auto& inst : inv.value->inventory) {
        if (!inst.expiration) continue;
        ++timed;
        // The match is exact because the service takes its time from the fixture's now, which
        // stands still until the test moves it.
        EXPECT_EQ(*inst.expiration, now + std::chrono::hours(24 * 30));
    }
    EXPECT_EQ(timed, 4);
    // Four timed instances plus the three balls that are kept.
    EXPECT_EQ(inv.value->inventory.size(), 7u);
    // This lands exactly on the expiration, not past it: an instance is already gone at the moment
    // it runs out.
    now += std::chrono::hours(24 * 30);
    // Signs in again under the same device id after the jump, so the inventory is read in a
    // session begun at the new time.
    ASSERT_TRUE(Run<LoginResult>([&](auto ok, auto err) {
                    c.LoginWithDeviceId("device-time", false, {}, ok, err);
                }).Ok());
    auto later = Run<InventoryResult>([&](auto ok, auto err) { c.GetUserInventory(ok, err); });
    ASSERT_TRUE(later.Ok());
    // 7 - 4 = 3: the balls outlive the bundles they came in.
    EXPECT_EQ(later.value->inventory.size(), 3u);
    for (const auto& inst : later.value->inventory) EXPECT_FALSE(inst.expiration);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, BackendItemTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace BackendTest
