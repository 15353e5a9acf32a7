#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/scene/World.h"
#include "services/store/DesktopStore.h"

using Services::DesktopStore;
using Services::Store;
using Outcome = Store::Outcome;

namespace {

struct StoreTest : ::testing::Test {
    StoreTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        store.catalog = {{"gem_100", {"gem_100", "$0.99", true}},
                         {"no_ads", {"no_ads", "$2.99", false}}};
    }
    void Step() { world.Step(1.f / 60.f); }
    // Sets the store up, collecting what comes back through the purchase handler.
    bool SetUpStore() {
        std::optional<bool> ok;
        store.SetUp(
            {"gem_100", "no_ads", "unknown"},
            [&](bool result, const std::vector<Store::Product>& sold) {
                ok = result;
                soldCount = sold.size();
            },
            [this](Outcome o, const Store::Purchase& p) {
                delivered.push_back({o, p});
            });
        Step();
        return ok.value_or(false);
    }
    std::pair<Outcome, Store::Purchase> Buy(const std::string& id) {
        std::optional<std::pair<Outcome, Store::Purchase>> result;
        store.Buy(id, [&](Outcome o, const Store::Purchase& p) { result = {o, p}; });
        EXPECT_FALSE(result);  // never inside the call
        Step();
        return result.value_or(std::pair{Outcome::Failed, Store::Purchase{}});
    }

    Engine::World world;
    DesktopStore store{world};
    size_t soldCount = 0;
    std::vector<std::pair<Outcome, Store::Purchase>> delivered;
};

}  // namespace

TEST_F(StoreTest, AnUnconfirmedPurchaseComesBackAtTheNextSetUp) {
    ASSERT_TRUE(SetUpStore());
    EXPECT_EQ(soldCount, 2u);  // the unknown product is not sold
    auto [outcome, purchase] = Buy("gem_100");
    EXPECT_EQ(outcome, Outcome::Success);
    EXPECT_EQ(purchase.receipt, "desktop-receipt:gem_100");
    EXPECT_TRUE(delivered.empty());

    // The game quit before granting it: the next run gets it again.
    ASSERT_TRUE(SetUpStore());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].second.transactionId, purchase.transactionId);

    store.ConfirmPendingPurchase(purchase.transactionId);
    delivered.clear();
    ASSERT_TRUE(SetUpStore());
    EXPECT_TRUE(delivered.empty());
}

TEST_F(StoreTest, ScriptedOutcomes) {
    ASSERT_TRUE(SetUpStore());
    struct Case {
        Outcome scripted;
        bool keptUnconfirmed;
    };
    const Case cases[] = {{Outcome::Cancelled, false},
                          {Outcome::Declined, false},
                          {Outcome::Failed, false},
                          {Outcome::Pending, true},
                          {Outcome::Deferred, true}};
    for (const Case& c : cases) {
        store.outcomes = {c.scripted};
        size_t before = store.Unconfirmed().size();
        EXPECT_EQ(Buy("gem_100").first, c.scripted);
        EXPECT_EQ(store.Unconfirmed().size(), before + (c.keptUnconfirmed ? 1 : 0));
    }
    EXPECT_EQ(Buy("unknown").first, Outcome::Failed);
}

TEST_F(StoreTest, RestoreGivesTheBoughtNonConsumablesAndNothingWithoutTheStore) {
    ASSERT_TRUE(SetUpStore());
    Buy("gem_100");
    Buy("no_ads");
    std::vector<Store::Purchase> restored;
    store.Restore([&](bool ok, const std::vector<Store::Purchase>& p) {
        EXPECT_TRUE(ok);
        restored = p;
    });
    Step();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].productId, "no_ads");

    store.reachable = false;
    EXPECT_FALSE(SetUpStore());
    EXPECT_FALSE(store.IsSetUp());
    EXPECT_EQ(Buy("gem_100").first, Outcome::Failed);
}
