/*
 * Sells the catalog's products through the platform store and has the back-end validate a receipt
 * before the purchase counts as completed. Set-up has to succeed before Purchase can reach the
 * store. Store answers arrive in OnStoreAnswer; a success is armed for validation by
 * ValidateProcessPurchase, and Update then sends the requests at intervals up to a maximum number.
 * purchasedPacketComplete is false while a validation runs, purchasedComplete is true once the
 * purchase has ended, and the transaction id in purchased_ matches answers to the purchase.
 */
#include "game/account/PlayfabIAP.h"

#include <cmath>

#include "engine/scene/Time.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"
#include "services/analytics/Analytics.h"

using Services::Store;

void PlayfabIAP::Awake() {
    SingletonComponent<PlayfabIAP>::Awake();
    if (isInstance) return;
    world().DontDestroyOnLoad(&gameObject());
}

bool PlayfabIAP::IsIos() const {
    return Store::Of(world()).StoreFlavour() == Store::Flavour::AppleAppStore;
}

// An item without custom data gives an empty string, which the callers treat as no value set.
std::string PlayfabIAP::CustomData(const CatalogItem& item, const std::string& key) const {
    if (item.customData.empty()) return {};
    return ReplyReader::FromText(item.customData).Text(key);
}

// ---- set-up ----

void PlayfabIAP::InitializePurchasing(const StoreProducts& refInapps) {
    // Does nothing once set-up has succeeded; after a failed set-up it can be called again.
    if (IsInitialized()) return;
    // Kept for later as well: GetCatalogItem searches it when a purchase is reported.
    dicCatalogs = refInapps;
    std::vector<Store::ProductDefinition> definitions;
    for (const auto& [productId, items] : dicCatalogs) {
        // Filled from the first item that has a store id. If none has one, the values of the last
        // item remain. GetCatalogItem picks its item by the same rule, so both speak of the same
        // entry.
        std::string type, storeId;
        for (const CatalogItem& item : items) {
            type = CustomData(item, "producttype");
            storeId = CustomData(item, StoreIdKey());
            if (!storeId.empty()) break;
        }
        // A type that is missing or not recognised leaves the product consumable.
        Store::ProductDefinition d{productId, Store::ProductType::Consumable, {}};
        if (type == "nonconsumable") d.type = Store::ProductType::NonConsumable;
        if (type == "subscription") d.type = Store::ProductType::Subscription;
        // Google Play knows the product by its store product id itself.
        if (IsIos()) d.storeSpecificId = storeId;
        definitions.push_back(std::move(d));
    }
    world().log.Info("InitializePurchasing " + std::to_string(definitions.size()) + " products");
    Engine::Ref<PlayfabIAP> self(this);
    // The second handler leads to the same OnStoreAnswer as the one given to Buy, so a transaction
    // that the store hands over by itself is validated in the same way.
    Store::Of(world()).SetUp(
        definitions,
        [self](bool ok, const std::vector<Product>& sold) {
            if (PlayfabIAP* p = self.Get()) p->OnInitialized(ok, sold);
        },
        [self](Store::Outcome o, const Store::Purchase& purchase) {
            if (PlayfabIAP* p = self.Get()) p->OnStoreAnswer(o, purchase);
        });
}

void PlayfabIAP::OnInitialized(bool ok, const std::vector<Product>& sold) {
    if (!ok) {
        world().log.Info("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable");
        InitializeFailed.Invoke();
        return;
    }
    world().log.Info("OnInitialized: PASS");
    // buying_ and purchasedProduct point into this map, so it must not be refilled while a
    // purchase is using them.
    products_.clear();
    for (const Product& p : sold) products_[p.id] = p;
    // Set after the products and before the event, so a listener may start a purchase straight
    // away.
    initialized_ = true;
    InitializeSucceeded.Invoke();
}

// Null before set-up and for an unknown id. The pointer refers into products_ and holds only as
// long as its entry does.
const PlayfabIAP::Product* PlayfabIAP::GetProductID(const std::string& productId) const {
    if (!IsInitialized()) return nullptr;
    auto it = products_.find(productId);
    return it == products_.end() ? nullptr : &it->second;
}

// Null for a null product, so the purchase events can pass purchasedProduct on without testing it
// first.
const PlayfabIAP::CatalogItem* PlayfabIAP::GetCatalogItem(const Product* product) const {
    if (!product) return nullptr;
    auto it = dicCatalogs.find(product->id);
    if (it == dicCatalogs.end()) return nullptr;
    for (const CatalogItem& item : it->second)
        if (!CustomData(item, StoreIdKey()).empty()) return &item;
    return nullptr;
}

// ---- purchase ----

void PlayfabIAP::Purchase(const std::string& productId) {
    // The store's answer for the transaction being validated still decides that purchase.
    if (!purchasedPacketComplete) {
        world().log.Info("BuyProductID FAIL. Another purchase is being validated.");
        // Raises the event directly, because OnPurchaseFailed would set purchasedComplete, which
        // stops Update from finishing the validation in progress, and would name that purchase's
        // product.
        PurchaseFailed.Invoke(nullptr, nullptr);
        return;
    }
    // Cleared before the checks below, so that a failure there reports no product instead of the
    // previous purchase's. Resetting purchasedComplete lets ProcessPurchase accept a transaction
    // again.
    purchasedProduct = nullptr;
    purchasedComplete = false;
    if (!IsInitialized()) {
        world().log.Info("BuyProductID FAIL. Not initialized.");
        OnPurchaseFailed();
        return;
    }
    const Product* product = GetProductID(productId);
    if (!product || !product->availableToPurchase) {
        world().log.Info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
            "for purchase");
        OnPurchaseFailed();
        return;
    }
    world().log.Info("Purchasing product asychronously: '" + product->id + "'");
    // Set before the store is asked, because an answer without a product id is matched to it.
    buying_ = product;
    Engine::Ref<PlayfabIAP> self(this);
    Store::Of(world()).Buy(product->id, [self](Store::Outcome o, const Store::Purchase& p) {
        if (PlayfabIAP* s = self.Get()) s->OnStoreAnswer(o, p);
    });
}

void PlayfabIAP::OnStoreAnswer(Store::Outcome outcome, const Store::Purchase& purchase) {
    // A purchase that did not go through has no transaction: it is the one being bought.
    const Product* product =
        purchase.productId.empty() ? buying_ : GetProductID(purchase.productId);
    switch (outcome) {
        case Store::Outcome::Success:
            ProcessPurchase(purchase);
            return;
        // Neither outcome ends the purchase: the flags stay as they are, and a later Success for
        // it passes through this method again.
        case Store::Outcome::Pending:
        case Store::Outcome::Deferred:
            world().log.Info("Purchase deferred: " + purchase.productId);
            PurchaseDeferred.Invoke(product, nullptr);
            return;
        // Leaves the validation flags alone, unlike OnPurchaseFailed: nothing was started for this
        // answer, and a validation running for another transaction goes on.
        default: {
            const char* reason = outcome == Store::Outcome::Cancelled  ? "UserCancelled"
                                 : outcome == Store::Outcome::Declined ? "PaymentDeclined"
                                                                       : "PurchasingUnavailable";
            world().log.Info("Couldn't purchase product: '" +
                             (product ? product->storeSpecificId : purchase.productId) +
                             "', PurchaseFailureReason: " + reason);
            PurchaseFailed.Invoke(product, nullptr);
        }
    }
}

void PlayfabIAP::ProcessPurchase(const Store::Purchase& purchase) {
    world().log.Info("Processing purchase of product: " + purchase.transactionId);
    // One transaction is validated at a time. Another one the store hands over meanwhile, or
    // after this run's purchase has ended, stays pending in the store for the next start.
    if (purchasedComplete ||
        (!purchasedPacketComplete && purchased_.transactionId != purchase.transactionId)) {
        world().log.Info("Processing later: " + purchase.transactionId);
        return;
    }
    // The same transaction handed over again during its validation also gets here and starts its
    // count of requests over.
    ValidateProcessPurchase(purchase);
    world().log.Info("Processing End");
}

// Sends nothing itself: it checks the product and the receipt, then sets the counters from which
// Update works.
void PlayfabIAP::ValidateProcessPurchase(const Store::Purchase& purchase) {
    if (!IsInitialized()) {
        OnPurchaseFailed();
        return;
    }
    purchasedProduct = GetProductID(purchase.productId);
    if (!purchasedProduct) {
        world().log.Warning("Attempted to process purchasewith unknown product. Ignoring");
        OnPurchaseFailed();
        return;
    }
    if (purchase.receipt.empty()) {
        world().log.Warning("Attempted to process purchase with no receipt: ignoring");
        OnPurchaseFailed();
        return;
    }
    // Stored before the flag below opens Update, since the requests and the check of their answers
    // read it.
    purchased_ = purchase;
    world().log.Info("Processing transaction: " + purchase.transactionId);
    world().log.Info(std::string("Platform: ") + (IsIos() ? "IPhonePlayer" : "Android"));
    purchasedPacketComplete = false;
    // The timer starts part of the way in, so the first request need not wait a whole period. If
    // the period were 10 and this value 8, the first request would go out after 2 seconds and the
    // later ones 10 seconds apart.
    purchasedPacketElapseTime = FirstValidationSeconds;
    purchasedPacketTickTime = ValidationPeriodSeconds;
    purchasedPacketSendCount = 0;
    purchasedPacketSendMaxCount = MaxValidationRequests;
    world().log.Info("Processing Receipt Start Time " +
                     std::to_string(Engine::Time::realtimeSinceStartup()));
}

// Drives the validation and does nothing outside one. Each time the period is full it either sends
// a request or, with the maximum already sent, gives up. The last request therefore still gets a
// full period for its answer.
void PlayfabIAP::Update() {
    if (purchasedComplete || purchasedPacketComplete) return;
    purchasedPacketElapseTime += Engine::Time::deltaTime();
    if (purchasedPacketElapseTime < purchasedPacketTickTime) return;
    purchasedPacketElapseTime = 0;
    if (purchasedPacketSendCount >= purchasedPacketSendMaxCount) {
        // Set before the failure is reported, so an answer that arrives afterwards is ignored by
        // OnValidated and OnValidationError.
        purchasedPacketComplete = true;
        OnPurchaseFailed();
        return;
    }
    SendValidation();
}

void PlayfabIAP::SendValidation() {
    world().log.Info("Processing Receipt Run Time " +
                     std::to_string(Engine::Time::realtimeSinceStartup()));
    PlayerData* player = PlayerData::Instance();
    // Counted before the back-end is looked for, so a purchase without one still reaches the
    // maximum and fails instead of waiting forever.
    ++purchasedPacketSendCount;
    world().log.Info("purchasedPacketSendCount " + std::to_string(purchasedPacketSendCount));
    if (!player->backend) return;
    // The price in hundredths of the store's currency, as the store validation takes it.
    const auto hundredths =
        static_cast<int64_t>(std::llround(purchasedProduct->localizedPrice * 100));
    world().log.Info("Validate " + purchasedProduct->isoCurrencyCode + " " +
                     std::to_string(hundredths));
    // The unified receipt's payload: Google Play's purchase data and its signature; the
    // app receipt of Apple's store carries the same two.
    const std::string payload = IsIos() ? Store::Of(world()).AppReceipt()
                                        : ReplyReader::FromText(purchased_.receipt).Text("Payload");
    const ReplyReader data = ReplyReader::FromText(payload);
    // The callbacks carry their own copy, because purchased_ may hold another transaction by the
    // time the answer comes.
    const std::string transactionId = purchased_.transactionId;
    Engine::Ref<PlayfabIAP> self(this);
    player->backend->ValidateReceipt(
        IsIos() ? "apple" : "google", data.Text("json"), data.Text("signature"),
        [self, transactionId](const Services::ReceiptValidationResult&) {
            if (PlayfabIAP* p = self.Get()) p->OnValidated(transactionId);
        },
        [self, transactionId](const Services::BackendError& e) {
            if (PlayfabIAP* p = self.Get()) p->OnValidationError(transactionId, e);
        });
}

void PlayfabIAP::OnValidated(const std::string& transactionId) {
    // A late answer to a validation that has ended already changes nothing: the purchase is
    // completed or failed once.
    if (purchasedPacketComplete || transactionId != purchased_.transactionId) return;
    world().log.Info(IsIos() ? "Apple Validation successful!" : "Google Validation successful!");
    // Stops Update from sending more and makes the answers to earlier requests for this
    // transaction count as late.
    purchasedPacketComplete = true;
    // May be null when the catalog has no item with a store id for the product, hence the test in
    // the log line below.
    const CatalogItem* item = GetCatalogItem(purchasedProduct);
    world().log.Info("SkuDetails " + (item ? item->displayName : std::string()) + " " +
                     purchasedProduct->price + " " + purchasedProduct->description + " " +
                     purchasedProduct->isoCurrencyCode + " " + purchasedProduct->id);
    // Has to come before OnPurchaseCompleted: a listener there may start the next purchase, which
    // clears purchasedProduct, and the report reads it.
    ReportRevenue();
    OnPurchaseCompleted();
}

void PlayfabIAP::OnValidationError(const std::string& transactionId,
                                   const Services::BackendError& e) {
    if (purchasedPacketComplete || transactionId != purchased_.transactionId) return;
    using Code = Services::BackendErrorCode;
    if (IsIos()) {
        world().log.Info("Apple Validation failed: [ " + e.name + " ] " + e.ErrorReport());
        // The service is busy: the next request follows a period after this answer.
        if (e.code == Code::ServiceUnavailable) {
            // The validation stays open, so Update sends again after a full period. The request
            // still counts towards the maximum, which limits how long a busy service is asked.
            purchasedPacketElapseTime = 0;
            return;
        }
    } else {
        world().log.Info("Google Validation failed: " + e.ErrorReport());
    }
    // From here the validation is over. An already used receipt completes the purchase without a
    // revenue report, which only OnValidated makes; every other error code fails it.
    purchasedPacketComplete = true;
    // Redeemed by an earlier request or an earlier run: the items are the player's.
    if (e.code == Code::ReceiptAlreadyUsed)
        OnPurchaseCompleted();
    else
        OnPurchaseFailed();
}

void PlayfabIAP::ReportRevenue() {
    const ReplyReader payload =
        ReplyReader::FromText(ReplyReader::FromText(purchased_.receipt).Text("Payload"));
    // The receipt differs by store: Apple's report takes the payload's "json" and adds the
    // transaction id, Google's takes the whole receipt and adds the signature.
    Services::Analytics::Parameters report{
        {"ProductId", purchasedProduct->id},
        {"CurrencyCode", purchasedProduct->isoCurrencyCode},
        {"Quantity", "1"},
        {"UnitPrice", std::to_string(purchasedProduct->localizedPrice)},
        {"Receipt", IsIos() ? payload.Text("json") : purchased_.receipt}};
    if (IsIos())
        report["TransactionId"] = purchased_.transactionId;
    else
        report["Signature"] = payload.Text("signature");
    Services::Analytics::Of(world()).TrackAttribution("Purchase", report);
}

void PlayfabIAP::OnPurchaseCompleted() {
    world().log.Info("Product purchase completed.");
    if (IsInitialized()) {
        world().log.Info("ConfirmPendingPurchase");
        // Tells the store that the transaction is finished. OnPurchaseFailed leaves this call out,
        // so a transaction whose validation failed is not confirmed.
        Store::Of(world()).ConfirmPendingPurchase(purchased_.transactionId);
    }
    // Set before the event: a listener that calls Purchase resets the flag to false, and setting
    // it afterwards would end that new purchase at once.
    purchasedComplete = true;
    PurchaseCompleted.Invoke(purchasedProduct, GetCatalogItem(purchasedProduct));
}

// The common end for failures before and during validation. purchasedProduct may be null here, for
// instance before set-up or for an unknown product, and the listeners then get null for both
// arguments.
void PlayfabIAP::OnPurchaseFailed() {
    world().log.Info("Couldn't purchase product: Invalid receipt.");
    purchasedComplete = true;
    PurchaseFailed.Invoke(purchasedProduct, GetCatalogItem(purchasedProduct));
}

// ---- restore ----

void PlayfabIAP::RestorePurchases() {
    // Restoring needs a finished set-up and Apple's store; without either, RestoreFailed is raised
    // at once and the store is not asked.
    if (!IsInitialized()) {
        world().log.Info("RestorePurchases FAIL. Not initialized.");
        RestoreFailed.Invoke();
        return;
    }
    if (!IsIos()) {
        world().log.Info(
            "RestorePurchases FAIL. Not supported on this platform. Current = Android");
        RestoreFailed.Invoke();
        return;
    }
    world().log.Info("RestorePurchases started ...");
    Engine::Ref<PlayfabIAP> self(this);
    Store::Of(world()).Restore([self](bool ok) {
        PlayfabIAP* p = self.Get();
        if (!p) return;
        p->world().log.Info(std::string("Restoring IAP purchases result: ") +
                            (ok ? "True" : "False"));
        // The store's answer raises exactly one of the two events, so a listener waiting for the
        // end needs both.
        ok ? p->RestoreCompleted.Invoke() : p->RestoreFailed.Invoke();
    });
}
