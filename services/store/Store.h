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
    struct Product {
        std::string id;
        std::string price;  // as the store shows it, e.g. "$0.99"
        bool consumable = true;
    };
    struct Purchase {
        std::string productId;
        std::string transactionId;
        std::string receipt;  // for the back-end's receipt validation
    };
    using PurchaseCallback = std::function<void(Outcome, const Purchase&)>;
    virtual ~Store() = default;

    // Sets up the products by id. `done` gets the ones the store sells (false: the store
    // cannot be reached); then every unconfirmed purchase is handed to `onPurchase`, which
    // also receives purchases that complete later.
    virtual void SetUp(const std::vector<std::string>& productIds,
                       std::function<void(bool ok, const std::vector<Product>&)> done,
                       PurchaseCallback onPurchase) = 0;
    virtual bool IsSetUp() const = 0;
    virtual void Buy(const std::string& productId, PurchaseCallback done) = 0;
    // The game has granted the purchase: the store forgets it.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
    // The non-consumable products this account has bought.
    virtual void Restore(std::function<void(bool ok, const std::vector<Purchase>&)> done) = 0;

    // A World without a store of its own buys from the desktop stand-in.
    static std::unique_ptr<Store> MakeDefault(Engine::World& world);
};

}  // namespace Services
