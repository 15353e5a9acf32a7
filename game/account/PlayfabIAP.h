#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/SingletonComponent.h"
#include "services/backend/BackendError.h"
#include "services/backend/BackendRecords.h"
#include "services/store/Store.h"

// Sells the store packs for real money: one app-store product per store product id of the
// catalog, a purchase kept pending in the store while the back-end validates its receipt
// (retried on a timer), confirmed only once the back-end has accepted it, then reported to
// attribution. Listeners hear the outcomes through the events, all on the main thread.
// One purchase passes through at a time.
class PlayfabIAP : public SingletonComponent<PlayfabIAP> {
public:
    using StoreProducts = std::map<std::string, std::vector<Services::CatalogItem>>;
    using Product = Services::Store::Product;
    using CatalogItem = Services::CatalogItem;

    Engine::Event<> InitializeSucceeded;
    Engine::Event<> InitializeFailed;
    // The product and its catalog item; either may be missing (a purchase that could not
    // start has neither).
    Engine::Event<const Product*, const CatalogItem*> PurchaseCompleted;
    Engine::Event<const Product*, const CatalogItem*> PurchaseFailed;
    // Waits for someone's approval (or a later payment); it comes back when it is done.
    Engine::Event<const Product*, const CatalogItem*> PurchaseDeferred;
    Engine::Event<> RestoreCompleted;
    Engine::Event<> RestoreFailed;

    // The validation timer: first request this long after the store's answer, then every
    // period, at most this many requests before the purchase fails.
    static constexpr float FirstValidationSeconds = 5.f;
    static constexpr float ValidationPeriodSeconds = 10.f;
    static constexpr int MaxValidationRequests = 5;

    void Awake() override;
    void Update() override;

    // Registers one product per store product id and starts the store's set-up; nothing
    // once the set-up has succeeded.
    void InitializePurchasing(const StoreProducts& refInapps);
    bool IsInitialized() const { return initialized_; }
    // Apple's store restores earlier purchases; Google Play's does not.
    bool IsIos() const;
    void RestorePurchases();

    void Purchase(const std::string& productId);
    // The registered product with that id; none before the set-up has succeeded.
    const Product* GetProductID(const std::string& productId) const;
    const CatalogItem* GetCatalogItem(const Product* product) const;

    int ValidationRequestsSent() const { return purchasedPacketSendCount; }
    bool IsValidating() const { return !purchasedPacketComplete; }

private:
    std::string StoreIdKey() const { return IsIos() ? "inapp_a" : "inapp_g"; }
    std::string CustomData(const CatalogItem& item, const std::string& key) const;
    void OnInitialized(bool ok, const std::vector<Product>& products);
    void OnStoreAnswer(Services::Store::Outcome outcome, const Services::Store::Purchase& p);
    void ProcessPurchase(const Services::Store::Purchase& purchase);
    void ValidateProcessPurchase(const Services::Store::Purchase& purchase);
    void SendValidation();
    void OnValidated(const std::string& transactionId);
    void OnValidationError(const std::string& transactionId, const Services::BackendError& e);
    void OnPurchaseCompleted();
    void OnPurchaseFailed();
    void ReportRevenue();

    StoreProducts dicCatalogs;
    std::map<std::string, Product> products_;  // by id, as the store sells them
    bool initialized_ = false;

    const Product* buying_ = nullptr;  // asked of the store by this run's last Purchase
    const Product* purchasedProduct = nullptr;
    Services::Store::Purchase purchased_;  // the transaction being validated
    bool purchasedComplete = false;
    bool purchasedPacketComplete = true;
    float purchasedPacketElapseTime = 0;
    float purchasedPacketTickTime = 1.f;
    int purchasedPacketSendCount = 0;
    int purchasedPacketSendMaxCount = 3;
};
