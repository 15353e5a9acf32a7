/*
 * These tests apply reward-grant records to a connected player and check what lands in the
 * inventory, the two balances and the card list. The records come from a test function registered
 * on the server, or are written by hand as JSON and applied directly. Both ways end in
 * ApplyRewardGrantData, which hands the bundle ids to a callback or to the reward screen. A test
 * calls Connect first, then loads the catalog before it applies grants. The last test covers the
 * smaller reply that changes one balance.
 */
#include <nlohmann/json.hpp>

#include "game/account/ReplyReader.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/RecordCodec.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

using nlohmann::json;

// Grant sends "TestGrant", so a test has to call AddGrantFunction before it. The hand-made records
// need just the catalog.
class RewardGrantTest : public AccountFixture {
protected:
    // Grants catalog items on the server and answers {"rewardbox": ...}, the
    // record as JSON text when asked (both forms read alike).
    void AddGrantFunction() {
        // The function captures nothing from the fixture; which items to grant and in which form
        // to answer arrive with the request.
        service->Functions().Register(
            "TestGrant", [](Services::CloudContext& ctx, const json& args) {
                auto granted = ctx.GrantItems(args.at("items").get<std::vector<std::string>>(), "");
                // ItemGrantResults and VirtualCurrency are the same member names the hand-made
                // records further down use, so both sources exercise the same reading code.
                json box{{"result", "ok"},
                         {"ItemGrantResults", granted.items},
                         {"VirtualCurrency", granted.balances}};
                // With asText the member is one JSON string holding the dumped box, so the client
                // has to parse it a second time. Without the argument the box is sent as an
                // object.
                return json{{"result", "ok"},
                            {"rewardbox", args.value("asText", false) ? json(box.dump()) : box}};
            });
    }

    // The answer arrives through a callback, so frames are stepped until it has run. A back-end
    // error is reported as a failure at once, and the flag then stays false, which fails the wait
    // as well.
    void LoadCatalog() {
        bool loaded = false;
        connection->client->GetCatalogItems(
            "v1",
            [&](const std::vector<Services::CatalogItem>& items) {
                player->SetCatalogItems(items);
                loaded = true;
            },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return loaded; }));
    }

    // Sends TestGrant and applies its reward-grant data; the card list.
    std::vector<std::string> Grant(const std::vector<std::string>& items, bool asText) {
        // Being optional, it tells "the callback has not run" from "the callback ran with no
        // cards", which a plain empty list could not.
        std::optional<std::vector<std::string>> cards;
        PlayerData::CloudRequest r;
        r.functionName = "TestGrant";
        r.arguments = Engine::JsonValue::MakeObject();
        Engine::JsonValue list = Engine::JsonValue::MakeArray();
        for (const auto& i : items) list.Push(i);
        r.arguments->Set("items", list);
        r.arguments->Set("asText", asText);
        r.onResult = [&](const Services::CloudFunctionResult& reply) {
            ReplyReader reader = ReplyReader::FromText(reply.functionResult);
            EXPECT_TRUE(player->ApplyRewardGrantData(reader.Root()["rewardbox"],
                                                     [&](const auto& ids) { cards = ids; }));
        };
        player->SendCloudFunction(std::move(r));
        EXPECT_TRUE(Step([&] { return cards.has_value(); }));
        // If the wait ran out, an empty list is returned, so the caller's comparison fails in the
        // normal way instead of reading an empty optional.
        return cards.value_or(std::vector<std::string>{});
    }
};

TEST_P(RewardGrantTest, ADriverGoesToTheInventoryWithABadgeAndItsBundleGetsACard) {
    Connect();
    AddGrantFunction();
    LoadCatalog();
    for (bool asText : {false, true}) {
        // Both forms run in one session. Without these resets the driver, its badge and the update
        // counter of the first round would still be there and could satisfy the second round's
        // checks.
        InventoryArchive::Instance()->ClearAll();
        InventoryArchive::Instance()->ClearBadge();
        screens.badgeUpdates = 0;
        // Bundle-0002100 holds three of the driver Driver-T1-0001000.
        auto cards = Grant({"Bundle-0002100"}, asText);
        // The card carries the id of the bundle, while the inventory gets the driver inside it.
        EXPECT_EQ(cards, std::vector<std::string>{"Bundle-0002100"});
        const auto* driver = InventoryArchive::Instance()->GetItem(ItemDefine::ECategory::driver,
                                                                   "Driver-T1-0001000");
        ASSERT_NE(driver, nullptr);
        EXPECT_TRUE(InventoryArchive::Instance()->IsBadge(*driver));
        // Three copies of one driver give a count of 1, and the whole record causes a single badge
        // refresh.
        EXPECT_EQ(InventoryArchive::Instance()->GetCount(ItemDefine::ECategory::driver), 1u);
        EXPECT_EQ(screens.badgeUpdates, 1);
    }
}

TEST_P(RewardGrantTest, CurrencyBundlesGetCardsAndBalancesAreSetFromTheServer) {
    Connect();
    AddGrantFunction();
    LoadCatalog();
    // A deliberately wrong local balance. Adding the ten jewels to it would give 1009; taking the
    // server's figure gives 50 + 10 = 60.
    player->SetJewelry(999);
    // Bundle-0002001 is ten jewels; the server holds 50 to begin with.
    auto cards = Grant({"Bundle-0002001"}, false);
    EXPECT_EQ(cards, std::vector<std::string>{"Bundle-0002001"});
    EXPECT_EQ(player->Jewelry, 60);
    EXPECT_EQ(screens.shownJewelry, 60);
    EXPECT_EQ(player->Coin, 1000);
    EXPECT_EQ(InventoryArchive::Instance()->GetCount(ItemDefine::ECategory::ball), 0u);
}

TEST_P(RewardGrantTest, TheApplicationRulesOnHandMadeRecords) {
    Connect();
    LoadCatalog();
    // Each case starts with 7 jewels and 500 coins, so those numbers in the expected columns mean
    // the balance was left alone. In the last case GJ 1 replaces the 7: a balance is set even when
    // that lowers it.
    struct Case {
        const char* what;
        const char* rewardbox;
        std::vector<std::string> cards;
        int jewels, coins;
        size_t heldBalls;
    } cases[] = {
        {"drop is skipped",
         R"({"result":"ok","ItemGrantResults":[{"ItemId":"Bundle-0002000","ItemInstanceId":"1",
            "ItemClass":"drop","BundleContents":["Drop-0000300"]}]})",
         {},
         7,
         500,
         0},
        {"a currency instance that is no bundle is skipped",
         R"({"ItemGrantResults":[{"ItemId":"Bundle-0000001","ItemInstanceId":"2",
            "ItemClass":"currency"},{"ItemId":"Nowhere","ItemInstanceId":"3","ItemClass":"currency"}]})",
         {},
         7,
         500,
         0},
        {"GJ 120 sets jewels and leaves coins",
         R"({"result":"ok","ItemGrantResults":[],"VirtualCurrency":{"GJ":120}})",
         {},
         120,
         500,
         0},
        {"a ball without bundle contents is held, its bundle shown",
         R"({"ItemGrantResults":[{"ItemId":"Bundle-0000200","ItemInstanceId":"4","ItemClass":"ball",
            "BundleContents":["Ball-T2-0010000"]},{"ItemId":"Ball-T2-0010000","ItemInstanceId":"5",
            "ItemClass":"ball","RemainingUses":10}],"VirtualCurrency":{"GC":3000,"GJ":1}})",
         {"Bundle-0000200"},
         1,
         3000,
         1},
    };
    for (const auto& c : cases) {
        // Reset once per case, not per form. The second form is applied on top of the first, and
        // the ball with instance id 5 must still count once.
        InventoryArchive::Instance()->ClearAll();
        player->SetJewelry(7);
        player->SetCoin(500);
        auto record = Engine::JsonValue::Parse(c.rewardbox);
        ASSERT_TRUE(record) << c.what;
        std::optional<std::vector<std::string>> cards;
        // The record as an object and as JSON text read alike.
        for (const Engine::JsonValue& form : {*record, Engine::JsonValue(record->Dump())}) {
            // Cleared so that the list from the object form cannot pass for the answer to the text
            // form.
            cards.reset();
            ASSERT_TRUE(player->ApplyRewardGrantData(form, [&](const auto& ids) { cards = ids; }))
                << c.what;
            // The callback is expected even when there are no cards, and before the call returns:
            // no frame is stepped in between.
            ASSERT_TRUE(cards) << c.what;
            EXPECT_EQ(*cards, c.cards) << c.what;
            EXPECT_EQ(player->Jewelry, c.jewels) << c.what;
            EXPECT_EQ(player->Coin, c.coins) << c.what;
            EXPECT_EQ(InventoryArchive::Instance()->GetCount(ItemDefine::ECategory::ball),
                      c.heldBalls)
                << c.what;
        }
    }
    // A member that is no record stops the handler.
    EXPECT_FALSE(player->ApplyRewardGrantData(Engine::JsonValue("not json"), nullptr));
    EXPECT_FALSE(player->ApplyRewardGrantData(Engine::JsonValue(), nullptr));
}

TEST_P(RewardGrantTest, TheRewardScreenGetsTheCardsAndTheBoxType) {
    Connect();
    LoadCatalog();
    auto record = Engine::JsonValue::Parse(
        R"({"ItemGrantResults":[{"ItemId":"Bundle-0002001","ItemInstanceId":"9","ItemClass":"currency"}],
            "VirtualCurrency":{"GJ":60}})");
    // This overload takes a box type in place of the callback and passes the cards on to the
    // reward screen. The 3 comes back unchanged as the screen's box type.
    ASSERT_TRUE(player->ApplyRewardGrantData(*record, 3));
    EXPECT_EQ(screens.cards, std::vector<std::string>{"Bundle-0002001"});
    EXPECT_EQ(screens.cardBoxType, 3);
}

TEST_P(RewardGrantTest, CurrencyChangeResultsSetTheNamedBalance) {
    Connect();
    player->SetJewelry(5);
    player->SetCoin(5);
    // A reply that cannot be read is handed over as a null pointer, which the update has to
    // accept.
    auto apply = [&](const char* text) {
        auto r = CurrencyChangeResult::Read(*Engine::JsonValue::Parse(text));
        player->UpdateModifyUserVirtualCurrencyResult(r ? &*r : nullptr);
    };
    apply(R"({"VirtualCurrency":"GJ","Balance":80,"BalanceChange":75})");
    EXPECT_EQ(player->Jewelry, 80);
    // The new value is Balance, not the old value plus BalanceChange: 5 - 3 would give 2, but 1200
    // is expected.
    apply(R"({"VirtualCurrency":"GC","Balance":1200,"BalanceChange":-3})");
    EXPECT_EQ(player->Coin, 1200);
    // A currency code other than GJ and GC must leave both balances as the two calls before set
    // them.
    apply(R"({"VirtualCurrency":"XX","Balance":1})");
    EXPECT_EQ(player->Jewelry, 80);
    EXPECT_EQ(player->Coin, 1200);
    player->UpdateModifyUserVirtualCurrencyResult(nullptr);
    EXPECT_EQ(player->Coin, 1200);
}

// Runs each test twice, once with the in-process back end and once over HTTP, so the results must
// not depend on the transport.
INSTANTIATE_TEST_SUITE_P(BothPaths, RewardGrantTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
