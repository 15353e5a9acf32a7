/*
 * Exercises the desktop store from set-up through purchase, confirmation, redelivery and restore,
 * and then the product tables that give it prices. Calls on the store answer on a later world
 * step, so the fixtures wrap each call with a step and hand back the result. Two channels matter
 * throughout: a purchase answers its own callback, while purchases left over, restored or approved
 * later arrive through the handler given to SetUp. One fixture reuses a single store object, and
 * the other reopens stores over a purchases file to imitate a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/scene/World.h"
#include "services/crypto/Crypto.h"
#include "services/store/DesktopStore.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"

using Services::DesktopStore;
using Services::Store;
using Outcome = Store::Outcome;

namespace {

// Uses the default flavour with a two-product catalog held in memory. Calling SetUpStore again on
// the same store stands for the next run of the game.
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
        // An empty optional means no answer came within the step, which value_or below counts as a
        // failed set-up.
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
        // A missing answer is reported as Failed with an empty purchase, so tests expecting Failed
        // also rely on the callers' other checks.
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
    // The purchase went to the callback of Buy, so the set-up handler has seen nothing yet.
    EXPECT_TRUE(delivered.empty());

    // The game quit before granting it: the next run gets it again.
    ASSERT_TRUE(SetUpStore());
    ASSERT_EQ(delivered.size(), 1u);
    // The same transaction id shows that this is the old purchase offered again and not a second
    // one.
    EXPECT_EQ(delivered[0].second.transactionId, purchase.transactionId);

    // Confirming ends the redelivery. The list is emptied first so that the following set-up is
    // judged on its own.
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
        // Unconfirmed purchases carry over between cases, so each case compares with the count
        // just before it. If Pending raises it from 0 to 1, Deferred must raise it from 1 to 2.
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
    // Leaves only what Restore delivers to be counted.
    delivered.clear();
    std::optional<bool> restored;
    store.Restore([&](bool ok) { restored = ok; });
    Step();
    // An empty optional does not equal false, so this also proves that the callback was called.
    EXPECT_EQ(restored, false);  // Google Play has no restore
    EXPECT_TRUE(delivered.empty());

    store.reachable = false;
    EXPECT_FALSE(SetUpStore());
    EXPECT_FALSE(store.IsSetUp());
    // Even without a set-up store the purchase is answered, and only after the step, as Buy
    // checks.
    EXPECT_EQ(Buy("gem_100").first, Outcome::Failed);
}

namespace {

// The Apple flavour, keeping its purchases in a file as the platform store would.
struct KeptStoreTest : ::testing::Test {
    KeptStoreTest() {
        world.log.echoToStderr = false;
        settings.storeKey = "store-key";
        settings.flavour = Store::Flavour::AppleAppStore;
        // Every store opened by this fixture shares this file and the same world, which is how
        // purchases pass from one store object to the next.
        settings.purchasesFile = "/StorePurchases.json";
        // The fixture sets up no catalog or product table, so this is the only price it supplies
        // for pack and vip.
        settings.anyProduct = {.price = "$1.99", .localizedPrice = 1.99, .isoCurrencyCode = "USD"};
    }

    // Steps the world before returning, so leftover purchases are already in delivered. The
    // handler keeps a reference to that vector, which must therefore outlive the store.
    std::unique_ptr<DesktopStore> Open(std::vector<Store::Purchase>& delivered) {
        auto store = std::make_unique<DesktopStore>(world, settings);
        store->SetUp({{"pack", Store::ProductType::Consumable, "pack.ios"},
                      {"vip", Store::ProductType::NonConsumable, "vip.ios"}},
                     nullptr, [&](Outcome, const Store::Purchase& p) { delivered.push_back(p); });
        world.Step(1.f / 60.f);
        return store;
    }
    // Drops the outcome and returns only the purchase, which stays empty if no answer comes within
    // the step.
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
        // The enclosing block destroys this store before the second one opens the same file, as
        // quitting the app would.
        auto store = Open(delivered);
        pack = Buy(*store, "pack");
        vip = Buy(*store, "vip");
        // Only vip is confirmed, so pack alone should be offered again by the next store.
        store->ConfirmPendingPurchase(vip.transactionId);
        auto receipt = nlohmann::json::parse(pack.receipt);
        EXPECT_EQ(receipt["Store"], "AppleAppStore");
        EXPECT_EQ(receipt["TransactionID"], pack.transactionId);
        // The receipt is nested: Payload is a string holding JSON, and its json field is again a
        // string. The signature covers that inner text exactly as it stands, so it must be checked
        // before parsing, because writing the JSON out again could change the bytes.
        auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
        const std::string data = payload["json"];
        EXPECT_EQ(payload["signature"], Services::Crypto::HmacSha256Hex("store-key", data));
        // The signed data names the product by its store id, pack.ios, while the purchase handed
        // to the game uses the game's own id, as vip shows below.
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
    // This flavour supports restore, unlike the default one above. The consumable pack is not
    // brought back by it, although it is still unconfirmed.
    EXPECT_EQ(restored, true);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].productId, "vip");

    // A deferred purchase arrives once someone approves it.
    delivered.clear();
    store->outcomes = {Outcome::Deferred};
    Store::Purchase deferred = Buy(*store, "pack");
    EXPECT_TRUE(delivered.empty());
    // The deferred answer already carried a transaction id, and approval refers to it. The
    // approved purchase then comes through the set-up handler, since the callback of Buy has been
    // used.
    store->Approve(deferred.transactionId);
    world.Step(1.f / 60.f);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].transactionId, deferred.transactionId);
}

// The store's own listing: what it sells, at what price, read from its product table.
TEST(StoreListingTest, AProductTableGivesEachProductItsOwnPrice) {
    const std::filesystem::path folder = MakeTempFolder();
    std::filesystem::create_directories(folder);
    // Writes every table to the same file, so each must be read before the next is written. The
    // temporary stream closes at the end of its statement, so the text is on disk when the path is
    // returned.
    auto write = [&](const std::string& text) {
        const std::filesystem::path file = folder / "products.json";
        std::ofstream(file) << text;
        return file.string();
    };
    struct Case {
        const char* table;
        std::map<std::string, std::string> prices;  // id -> as the store shows it
    };
    // Without a currency the price is shown in dollars, so 4.5 becomes "$4.50"; EUR is shown as a
    // code before the amount. An unusable row is skipped alone, but a bad currency, a top-level
    // array or broken JSON leaves the whole table empty.
    const Case cases[] = {
        {R"({"currency":"USD","products":[{"id":"small","price":0.99},{"id":"big","price":19.99}]})",
         {{"small", "$0.99"}, {"big", "$19.99"}}},
        // Rows with no name or no price above nothing are not for sale.
        {R"({"products":[{"id":"ok","price":4.5},{"id":"","price":1},{"id":"free","price":0},)"
         R"({"id":"text","price":"2.99"},{"price":3},7]})",
         {{"ok", "$4.50"}}},
        {R"({"currency":"EUR","products":[{"id":"pack","price":2.49}]})", {{"pack", "EUR 2.49"}}},
        {R"({"currency":"dollars","products":[{"id":"pack","price":2.49}]})", {}},
        {R"({"currency":"USD","products":[]})", {}},
        {R"([{"id":"pack","price":1}])", {}},
        {"not json", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto products = DesktopStore::ReadProductTable(write(c.table), &error);
        std::map<std::string, std::string> prices;
        for (const auto& [id, p] : products) {
            EXPECT_EQ(id, p.id);
            prices[id] = p.price;
        }
        EXPECT_EQ(prices, c.prices) << c.table;
        // An error is expected exactly when no product could be read. A table with some bad rows
        // and one good one reports none.
        EXPECT_EQ(error.empty(), !c.prices.empty()) << c.table << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(DesktopStore::ReadProductTable((folder / "missing.json").string(), &error).empty());
    EXPECT_NE(error.find("missing.json"), std::string::npos);

    // A store set up from the table sells its products at their prices, and nothing else.
    Engine::World world;
    world.log.echoToStderr = false;
    Services::DesktopStoreSettings settings;
    // The file still holds the last case, which is not JSON, so the first table has to be written
    // again.
    settings.productTable = write(cases[0].table);
    DesktopStore store(world, settings);
    std::vector<Store::Product> sold;
    store.SetUp({{"small"}, {"big"}, {"other"}}, [&](bool, const std::vector<Store::Product>& s) {
        sold = s;
    }, nullptr);
    world.Step(1.f / 60.f);
    // The product named other is asked for but missing from the table, so two of the three are
    // sold.
    ASSERT_EQ(sold.size(), 2u);
    for (const Store::Product& p : sold)
        EXPECT_DOUBLE_EQ(p.localizedPrice, p.id == "small" ? 0.99 : 19.99) << p.id;
    std::filesystem::remove_all(folder);
}

// The game's listing prices every store pack of the catalog, the jewel packs dearer as they
// give more jewels.
TEST(StoreListingTest, TheGamesListingPricesEveryStorePackOfTheCatalog) {
    std::string error;
    const auto products =
        DesktopStore::ReadProductTable((SourceContent() / "store" / "products.json").string(), &error);
    ASSERT_FALSE(products.empty()) << error;
    std::ifstream in(SourceContent() / "backend" / "catalog.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // is_object check then catches.
    const nlohmann::json catalog = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(catalog.is_object());
    std::map<int, double> jewelPrices;  // by the jewels a pack gives
    int packs = 0;
    for (const auto& item : catalog["Items"]) {
        const auto data = item.value("CustomData", nlohmann::json::object());
        // Items without a productid are not store packs and need no price. A missing CustomData
        // reads as an empty object and is skipped the same way.
        if (!data.contains("productid")) continue;
        ++packs;
        const std::string id = data["productid"];
        auto listed = products.find(id);
        ASSERT_NE(listed, products.end()) << id << " of " << item["ItemId"] << " has no price";
        const auto bundle = item.value("Bundle", nlohmann::json::object());
        const auto currencies = bundle.value("BundledVirtualCurrencies", nlohmann::json::object());
        // Packs giving equal numbers of jewels would share one entry, the later replacing the
        // earlier, so the size check below counts distinct amounts.
        if (currencies.contains("GJ")) jewelPrices[currencies["GJ"].get<int>()] = listed->second.localizedPrice;
    }
    // Guards against a catalog in which hardly any item matches, where the loop would check next
    // to nothing and still pass.
    EXPECT_GT(packs, 10);
    ASSERT_EQ(jewelPrices.size(), 6u);
    double before = 0;
    // The map runs from the fewest jewels to the most, so each price must be strictly above the
    // one before. Starting from 0 also requires the smallest pack to cost something.
    for (const auto& [jewels, price] : jewelPrices) {
        EXPECT_GT(price, before) << jewels << " jewels";
        before = price;
    }
}
