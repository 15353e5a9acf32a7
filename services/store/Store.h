#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/common/Registered.h"

namespace Services {

// App store purchases. The products are set up once per run; a purchase the game has not
// confirmed yet (its reward not granted) stays pending and comes back at the next set-up.
// Results arrive on the main thread, never inside the call.
class Store : public Registered<Store> {
public:
    enum class Outcome {
        Success,    // paid: grant it, then confirm it
        Cancelled,  // the player backed out
        Declined,   // the payment was refused
        Pending,    // paid later (e.g. cash at a shop): comes back at a later set-up
        Deferred,   // waits for someone's approval: comes back at a later set-up
        Failed,     // the store could not be reached or the product is unknown
    };
    enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
    // Which platform's store this is; the receipts and restore differ.
    enum class Flavour { GooglePlay, AppleAppStore };

    struct ProductDefinition {
        std::string id;
        ProductType type = ProductType::Consumable;
        std::string storeSpecificId;  // empty: the store knows the product by `id`
    };
    struct Product {
        std::string id;
        std::string storeSpecificId;
        ProductType type = ProductType::Consumable;
        std::string price;            // as the store shows it, e.g. "$0.99"
        double localizedPrice = 0;    // 0.99
        std::string isoCurrencyCode;  // "USD"
        std::string description;
        bool availableToPurchase = true;
    };
    struct Purchase {
        std::string productId;
        std::string transactionId;
        // The unified receipt: {"Store", "TransactionID", "Payload"}. Google Play's payload
        // holds the purchase data "json" and its "signature"; the back-end verifies it.
        std::string receipt;
    };
    using PurchaseCallback = std::function<void(Outcome, const Purchase&)>;
    virtual ~Store() = default;

    virtual Flavour StoreFlavour() const = 0;
    // Sets up the products. `done` gets the ones the store sells (false: the store cannot be
    // reached); then every unconfirmed purchase is handed to `onPurchase`, which also
    // receives purchases that complete later (a deferred one once it is approved).
    virtual void SetUp(const std::vector<ProductDefinition>& products,
                       std::function<void(bool ok, const std::vector<Product>&)> done,
                       PurchaseCallback onPurchase) = 0;
    virtual bool IsSetUp() const = 0;
    virtual void Buy(const std::string& productId, PurchaseCallback done) = 0;
    // The game has granted the purchase: the store forgets it.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
    // The app receipt (Apple's store): the payload of the newest unconfirmed purchase.
    virtual std::string AppReceipt() const = 0;
    // Apple's store: the non-consumable products this account has bought come back through
    // `onPurchase`; `done` says whether the restore ran. Google Play has no restore.
    virtual void Restore(std::function<void(bool ok)> done) = 0;

    // A World without a store of its own buys from the desktop stand-in.
    static std::unique_ptr<Store> MakeDefault(Engine::World& world);
};

}  // namespace Services
