#include "services/store/DesktopStore.h"

#include <algorithm>

namespace Services {

std::unique_ptr<Store> Store::MakeDefault(Engine::World& world) {
    return std::make_unique<DesktopStore>(world);
}

void DesktopStore::SetUp(const std::vector<std::string>& productIds,
                         std::function<void(bool ok, const std::vector<Product>&)> done,
                         PurchaseCallback onPurchase) {
    requests.Add("SetUp " + std::to_string(productIds.size()) + " products");
    std::vector<Product> sold;
    if (reachable)
        for (const std::string& id : productIds)
            if (auto it = catalog.find(id); it != catalog.end()) sold.push_back(it->second);
    const bool ok = reachable;
    setUp_ = ok;
    if (ok) onPurchase_ = std::move(onPurchase);
    std::vector<Purchase> redelivered = ok ? unconfirmed_ : std::vector<Purchase>{};
    replies_.Post([this, ok, sold, redelivered, done = std::move(done)] {
        if (done) done(ok, sold);
        for (const Purchase& p : redelivered)
            if (onPurchase_) onPurchase_(Outcome::Success, p);
    });
}

void DesktopStore::Buy(const std::string& productId, PurchaseCallback done) {
    requests.Add("Buy " + productId);
    Outcome outcome = Outcome::Success;
    if (!outcomes.empty()) {
        outcome = outcomes.front();
        outcomes.pop_front();
    }
    auto product = catalog.find(productId);
    if (!setUp_ || product == catalog.end()) outcome = Outcome::Failed;

    Purchase purchase;
    if (outcome == Outcome::Success || outcome == Outcome::Pending ||
        outcome == Outcome::Deferred) {
        purchase = {productId, "desktop-" + std::to_string(nextTransaction_++),
                    "desktop-receipt:" + productId};
        unconfirmed_.push_back(purchase);
        if (outcome == Outcome::Success && !product->second.consumable) owned_.push_back(purchase);
    }
    replies_.Post([outcome, purchase, done = std::move(done)] {
        if (done) done(outcome, purchase);
    });
}

void DesktopStore::ConfirmPendingPurchase(const std::string& transactionId) {
    requests.Add("ConfirmPendingPurchase " + transactionId);
    std::erase_if(unconfirmed_,
                  [&](const Purchase& p) { return p.transactionId == transactionId; });
}

void DesktopStore::Restore(std::function<void(bool ok, const std::vector<Purchase>&)> done) {
    requests.Add("Restore");
    const bool ok = reachable && setUp_;
    std::vector<Purchase> restored = ok ? owned_ : std::vector<Purchase>{};
    replies_.Post([ok, restored, done = std::move(done)] {
        if (done) done(ok, restored);
    });
}

}  // namespace Services
