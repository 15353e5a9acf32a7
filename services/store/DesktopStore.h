#pragma once
#include <deque>
#include <map>

#include "services/common/Replies.h"
#include "services/common/RequestLog.h"
#include "services/store/Store.h"

namespace Services {

// The store of a desktop build: no money changes hands. A test lists the products it sells
// and scripts how each next purchase ends (`outcomes`, Success when empty).
class DesktopStore : public Store {
public:
    explicit DesktopStore(Engine::World& world) : requests(world, "Store"), replies_(world) {}

    std::map<std::string, Product> catalog;  // by product id
    bool reachable = true;
    std::deque<Outcome> outcomes;
    RequestLog requests;

    void SetUp(const std::vector<std::string>& productIds,
               std::function<void(bool ok, const std::vector<Product>&)> done,
               PurchaseCallback onPurchase) override;
    bool IsSetUp() const override { return setUp_; }
    void Buy(const std::string& productId, PurchaseCallback done) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;
    void Restore(std::function<void(bool ok, const std::vector<Purchase>&)> done) override;

    // Purchases not confirmed yet (paid, pending or deferred), oldest first.
    const std::vector<Purchase>& Unconfirmed() const { return unconfirmed_; }

private:
    Replies replies_;
    bool setUp_ = false;
    int nextTransaction_ = 1;
    PurchaseCallback onPurchase_;
    std::vector<Purchase> unconfirmed_;
    std::vector<Purchase> owned_;  // non-consumables, for Restore
};

}  // namespace Services
