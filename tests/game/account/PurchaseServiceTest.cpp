// The in-app purchase service against the store stand-in and the back-end's receipt
// validation, on the World's virtual clock.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/files/DataFolder.h"
#include "engine/scene/Time.h"
#include "game/account/PlayfabIAP.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LocalBackendTransport.h"
#include "services/store/DesktopStore.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

using Services::Store;

constexpr const char* kStoreKey = "store-key-of-the-tests";
constexpr const char* kMegaDeal = "com.hobnel.qev_product_7";  // Bundle-0001104, cap 1

// The line to the embedded service, which can lose the answers of one operation (the
// request is served, the reply never arrives) or not pass the requests on at all.
class GateTransport : public Services::IBackendTransport {
public:
    explicit GateTransport(std::shared_ptr<Services::BackendService> service)
        : inner_(std::make_shared<Services::LocalBackendTransport>(std::move(service))) {}
    void Send(Services::BackendCall call,
              std::function<void(Services::BackendReply)> done) override {
        if (call.operation == "ValidateReceipt")
            sentAt.push_back(Engine::Time::realtimeSinceStartup());
        const bool gated = call.operation == gatedOperation;
        if (gated && !serveGated) return;
        inner_->Send(std::move(call), [gated, done = std::move(done)](Services::BackendReply r) {
            if (!gated) done(std::move(r));
        });
    }
    std::string gatedOperation;
    bool serveGated = false;
    std::vector<float> sentAt;  // seconds since start of each validation request

private:
    std::shared_ptr<Services::LocalBackendTransport> inner_;
};

class PurchaseServiceTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        settings.receiptKey = kStoreKey;
        Connect();
        gate = std::make_shared<GateTransport>(service);
        auto client = std::make_shared<Services::BackendClient>(
            gate, [this](std::function<void()> fn) { world->dispatcher.Post(std::move(fn)); });
        bool signedIn = false;
        client->LoginWithDeviceId(
            "test-device", true, {}, [&](const Services::LoginResult&) { signedIn = true; },
            nullptr);
        ASSERT_TRUE(Step([&] { return signedIn; }));
        player->SetBackend(client);
        StartStore(kStoreKey);
        startItems = Granted();
    }

    // The store and the purchase service as a fresh start of the app finds them: the
    // store's purchases come from its file; the catalog load sets the store up.
    void StartStore(const std::string& key, Store::Flavour flavour = Store::Flavour::GooglePlay) {
        if (PlayfabIAP* old = PlayfabIAP::InstanceOrNull()) {
            world->Destroy(&old->gameObject());
            world->Step(1.f / 60.f);
        }
        Services::DesktopStoreSettings s;
        s.storeKey = key;
        s.flavour = flavour;
        s.purchasesFile = storeFile;
        s.anyProduct = {.price = "$1.99", .localizedPrice = 1.99, .isoCurrencyCode = "USD"};
        auto owned = std::make_unique<Services::DesktopStore>(*world, s);
        store = owned.get();
        Store::Install(*world, std::move(owned));
        iap = PlayfabIAP::Instance();
        iap->PurchaseCompleted.Add(
            [this](const PlayfabIAP::Product* p, const PlayfabIAP::CatalogItem* item) {
                completed.push_back({p ? p->id : "", item ? item->itemId : ""});
            });
        iap->PurchaseFailed.Add(
            [this](const PlayfabIAP::Product* p, const PlayfabIAP::CatalogItem*) {
                failed.push_back({p ? p->id : "", Engine::Time::realtimeSinceStartup()});
            });
        std::optional<std::vector<Services::CatalogItem>> items;
        connection->client->GetCatalogItems(
            "v1", [&](const std::vector<Services::CatalogItem>& r) { items = r; }, nullptr);
        ASSERT_TRUE(Step([&] { return items.has_value(); }));
        player->OnCompleteGetCatalogItems(*items);  // as the start-up load hands it over
        ASSERT_TRUE(Step([&] { return iap->IsInitialized(); }));
    }

    // Item instances the pack has granted: what the account holds beyond its start.
    int Granted() {
        std::optional<int> n;
        connection->client->GetUserInventory(
            [&](const Services::InventoryResult& r) {
                n = static_cast<int>(r.inventory.size()) - startItems;
            },
            nullptr);
        Step([&] { return n.has_value(); });
        return n.value_or(-1);
    }
    float Now() const { return Engine::Time::realtimeSinceStartup(); }

    int startItems = 0;
    const std::string storeFile = "/StorePurchases.json";
    std::shared_ptr<GateTransport> gate;
    Services::DesktopStore* store = nullptr;
    PlayfabIAP* iap = nullptr;
    std::vector<std::pair<std::string, std::string>> completed;  // product, catalog item
    std::vector<std::pair<std::string, float>> failed;           // product, when
};

TEST_P(PurchaseServiceTest, APurchaseIsGrantedOnceAndConfirmedAfterTheBackEndAccepted) {
    const PlayfabIAP::Product* product = iap->GetProductID(kMegaDeal);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->price, "$1.99");
    iap->Purchase(kMegaDeal);
    StepSeconds(1.f);
    const float answered = Now();
    ASSERT_EQ(store->Unconfirmed().size(), 1u);  // paid, pending until granted
    EXPECT_TRUE(iap->IsValidating());
    EXPECT_TRUE(gate->sentAt.empty());

    StepSeconds(5.f);
    ASSERT_EQ(gate->sentAt.size(), 1u);
    EXPECT_NEAR(gate->sentAt[0] - answered, 5.f, 1.1f);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].first, kMegaDeal);
    EXPECT_EQ(completed[0].second, "Bundle-0001104");
    EXPECT_TRUE(store->Unconfirmed().empty());
    EXPECT_GT(Granted(), 0);
    ASSERT_EQ(analytics->attributions.size(), 1u);
    EXPECT_EQ(analytics->attributions[0].parameters.at("CurrencyCode"), "USD");
    EXPECT_FALSE(analytics->attributions[0].parameters.at("Signature").empty());
    EXPECT_TRUE(world->log.Contains("Validate USD 199"));

    StepSeconds(60.f);
    EXPECT_EQ(gate->sentAt.size(), 1u);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_TRUE(failed.empty());
}

TEST_P(PurchaseServiceTest, ASilentBackEndFailsThePurchaseWhichTheNextStartGrantsOnce) {
    // Every validation is served but its answer is lost.
    gate->gatedOperation = "ValidateReceipt";
    gate->serveGated = true;
    iap->Purchase(kMegaDeal);
    world->Step(1.f / 60.f);
    world->Step(1.f / 60.f);
    const float answered = Now();
    StepSeconds(70.f);
    ASSERT_EQ(gate->sentAt.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(gate->sentAt[i] - answered, 5.f + 10.f * i, 0.1f) << i;
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].first, kMegaDeal);
    EXPECT_NEAR(failed[0].second - answered, 55.f, 0.1f);
    EXPECT_TRUE(completed.empty());
    ASSERT_EQ(store->Unconfirmed().size(), 1u);  // still pending in the store
    EXPECT_TRUE(analytics->attributions.empty());
    const int granted = Granted();  // by the first request, whose answer was lost
    EXPECT_GT(granted, 0);

    // The app starts again: the store hands the transaction over, the back-end knows the
    // receipt already, and the purchase completes without a second grant.
    gate->gatedOperation.clear();
    failed.clear();
    StartStore(kStoreKey);
    StepSeconds(6.f);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].first, kMegaDeal);
    EXPECT_TRUE(store->Unconfirmed().empty());
    EXPECT_EQ(Granted(), granted);
    EXPECT_TRUE(world->log.Contains("ReceiptAlreadyUsed"));
}

TEST_P(PurchaseServiceTest, CancelledForgedAndReplayedPurchasesGrantNothing) {
    // Cancelled in the store: no receipt, nothing to validate.
    store->outcomes = {Store::Outcome::Cancelled};
    iap->Purchase(kMegaDeal);
    StepSeconds(10.f);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].first, kMegaDeal);
    EXPECT_TRUE(gate->sentAt.empty());
    EXPECT_TRUE(store->Unconfirmed().empty());

    // A store whose key is not the server's: the receipt is refused and nothing granted.
    StartStore("a-guessed-key");
    failed.clear();
    iap->Purchase(kMegaDeal);
    StepSeconds(10.f);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(world->log.Contains("ReceiptInvalid"));
    EXPECT_EQ(Granted(), 0);
    EXPECT_TRUE(completed.empty());

    // A genuine purchase, then its receipt played back as a new pending transaction.
    StartStore(kStoreKey);  // the forged one comes back, is refused again and stays pending
    StepSeconds(10.f);
    const size_t forgedLeft = store->Unconfirmed().size();
    EXPECT_EQ(forgedLeft, 1u);
    iap->Purchase(kMegaDeal);
    StepSeconds(1.f);
    ASSERT_EQ(store->Unconfirmed().size(), forgedLeft + 1);
    const Store::Purchase genuine = store->Unconfirmed().back();
    StepSeconds(10.f);
    ASSERT_EQ(completed.size(), 1u);
    const int granted = Granted();
    ASSERT_GT(granted, 0);
    {
        nlohmann::json file = {{"owned", nlohmann::json::array()},
                               {"unconfirmed",
                                {{{"productId", genuine.productId},
                                  {"transactionId", genuine.transactionId + "-again"},
                                  {"receipt", genuine.receipt}}}}};
        ASSERT_TRUE(world->dataFolder().WriteText(storeFile, file.dump()));
    }
    world->log.ClearCaptured();
    StartStore(kStoreKey);
    StepSeconds(10.f);
    EXPECT_TRUE(world->log.Contains("ReceiptAlreadyUsed"));
    EXPECT_EQ(Granted(), granted);
}

TEST_P(PurchaseServiceTest, PurchasesThatCannotStartFailAtOnce) {
    const struct { const char* productId; } cases[] = {{"com.unknown.product"}, {""}};
    for (const auto& c : cases) {
        failed.clear();
        iap->Purchase(c.productId);
        ASSERT_EQ(failed.size(), 1u) << c.productId;  // inside the call
        EXPECT_EQ(failed[0].first, "");
    }
    EXPECT_TRUE(world->log.Contains("BuyProductID: FAIL. Not purchasing product"));
}

TEST_P(PurchaseServiceTest, AppleStoreRetriesWhileTheServiceIsBusyAndRestores) {
    StartStore(kStoreKey, Store::Flavour::AppleAppStore);
    service->InjectFailure("ValidateReceipt", Services::BackendErrorCode::ServiceUnavailable, 1);
    iap->Purchase(kMegaDeal);
    world->Step(1.f / 60.f);
    world->Step(1.f / 60.f);
    const float answered = Now();
    StepSeconds(30.f);
    ASSERT_EQ(gate->sentAt.size(), 2u);
    // The busy answer came a frame after the first request; the next follows 10 s later.
    EXPECT_NEAR(gate->sentAt[1] - gate->sentAt[0], 10.f, 0.1f);
    EXPECT_NEAR(gate->sentAt[0] - answered, 5.f, 0.1f);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_GT(Granted(), 0);
    EXPECT_EQ(iap->ValidationRequestsSent(), 2);
    ASSERT_EQ(analytics->attributions.size(), 1u);
    EXPECT_FALSE(analytics->attributions[0].parameters.at("TransactionId").empty());

    int restored = 0;
    iap->RestoreCompleted.Add([&] { ++restored; });
    iap->RestorePurchases();
    StepSeconds(1.f);
    EXPECT_EQ(restored, 1);
}

TEST_P(PurchaseServiceTest, GooglePlayHasNoRestoreAndASecondSetUpChangesNothing) {
    int failedRestores = 0, initialized = 0;
    iap->RestoreFailed.Add([&] { ++failedRestores; });
    iap->InitializeSucceeded.Add([&] { ++initialized; });
    iap->RestorePurchases();
    EXPECT_EQ(failedRestores, 1);
    iap->InitializePurchasing({});
    StepSeconds(1.f);
    EXPECT_EQ(initialized, 0);
    EXPECT_NE(iap->GetProductID(kMegaDeal), nullptr);
}

INSTANTIATE_TEST_SUITE_P(InProcess, PurchaseServiceTest, testing::Values(Path::InProcess),
                         PathName);

}  // namespace
}  // namespace AccountTest
