#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/scene/World.h"
#include "services/crypto/Crypto.h"
#include "services/store/DesktopStore.h"

using Services::DesktopStore;
using Services::Store;
using Outcome = Store::Outcome;

namespace {

struct StoreTest : ::testing::Test {
    StoreTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        store.catalog = {{"gem_100", {.price = "$0.99", .localizedPrice = 0.99}},
                         {"no_ads", {.price = "$2.99", .localizedPrice = 2.99}}};
    }
    void Step() { world.Step(1.f / 60.f); }
    // Sets the store up, collecting what comes back through the purchase handler.
    bool SetUpStore() {
        std::optional<bool> ok;
        store.SetUp(
            {{"gem_100"}, {"no_ads", Store::ProductType::NonConsumable}, {"unknown"}},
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
    delivered.clear();
    std::optional<bool> restored;
    store.Restore([&](bool ok) { restored = ok; });
    Step();
    EXPECT_EQ(restored, false);  // Google Play has no restore
    EXPECT_TRUE(delivered.empty());

    store.reachable = false;
    EXPECT_FALSE(SetUpStore());
    EXPECT_FALSE(store.IsSetUp());
    EXPECT_EQ(Buy("gem_100").first, Outcome::Failed);
}

namespace {

// The Apple flavour, keeping its purchases in a file as the platform store would.
struct KeptStoreTest : ::testing::Test {
    KeptStoreTest() {
        world.log.echoToStderr = false;
        settings.storeKey = "store-key";
        settings.flavour = Store::Flavour::AppleAppStore;
        settings.purchasesFile = "/StorePurchases.json";
        settings.anyProduct = {.price = "$1.99", .localizedPrice = 1.99, .isoCurrencyCode = "USD"};
    }

    std::unique_ptr<DesktopStore> Open(std::vector<Store::Purchase>& delivered) {
        auto store = std::make_unique<DesktopStore>(world, settings);
        store->SetUp({{"pack", Store::ProductType::Consumable, "pack.ios"},
                      {"vip", Store::ProductType::NonConsumable, "vip.ios"}},
                     nullptr, [&](Outcome, const Store::Purchase& p) { delivered.push_back(p); });
        world.Step(1.f / 60.f);
        return store;
    }
    Store::Purchase Buy(DesktopStore& store, const std::string& id) {
        Store::Purchase bought;
        store.Buy(id, [&](Outcome, const Store::Purchase& p) { bought = p; });
        world.Step(1.f / 60.f);
        return bought;
    }

    Engine::World world;
    Services::DesktopStoreSettings settings;
};

}  // namespace

TEST_F(KeptStoreTest, ReceiptsAreSignedWithTheStoreKeyAndPendingOnesSurviveARestart) {
    std::vector<Store::Purchase> delivered;
    Store::Purchase pack, vip;
    {
        auto store = Open(delivered);
        pack = Buy(*store, "pack");
        vip = Buy(*store, "vip");
        store->ConfirmPendingPurchase(vip.transactionId);
        auto receipt = nlohmann::json::parse(pack.receipt);
        EXPECT_EQ(receipt["Store"], "AppleAppStore");
        EXPECT_EQ(receipt["TransactionID"], pack.transactionId);
        auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
        const std::string data = payload["json"];
        EXPECT_EQ(payload["signature"], Services::Crypto::HmacSha256Hex("store-key", data));
        EXPECT_EQ(nlohmann::json::parse(data)["productId"], "pack.ios");
        EXPECT_EQ(store->AppReceipt(), receipt["Payload"].get<std::string>());
    }
    // The app quit before the pack was granted: the next run's store offers it again,
    // and restore brings back the non-consumable.
    delivered.clear();
    auto store = Open(delivered);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].transactionId, pack.transactionId);
    delivered.clear();
    std::optional<bool> restored;
    store->Restore([&](bool ok) { restored = ok; });
    world.Step(1.f / 60.f);
    EXPECT_EQ(restored, true);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].productId, "vip");

    // A deferred purchase arrives once someone approves it.
    delivered.clear();
    store->outcomes = {Outcome::Deferred};
    Store::Purchase deferred = Buy(*store, "pack");
    EXPECT_TRUE(delivered.empty());
    store->Approve(deferred.transactionId);
    world.Step(1.f / 60.f);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].transactionId, deferred.transactionId);
}
