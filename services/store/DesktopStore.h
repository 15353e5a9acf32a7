#pragma once
#include <deque>
#include <map>

#include "services/common/Replies.h"
#include "services/common/RequestLog.h"
#include "services/store/Store.h"

namespace Services {

struct DesktopStoreSettings {
    // The key its receipts are signed with; the back-end verifies them with the same key.
    std::string storeKey;
    Store::Flavour flavour = Store::Flavour::GooglePlay;
    // The data-folder file ("/StorePurchases.json") where the unconfirmed and owned
    // purchases are kept across runs, as a store keeps them on its own servers. Empty: for
    // this run only.
    std::string purchasesFile;
    std::string packageName = "com.vantor.golf";
    // Sold for every product that `catalog` does not list, when its price is not empty.
    Store::Product anyProduct;
    // The store's own product listing, a JSON file {"currency": "USD", "products": [{"id",
    // "price"}, ...]} read into `catalog` at construction. Empty: none.
    std::string productTable;
};

// The store of a desktop build: no money changes hands. A test lists the products it sells
// and scripts how each next purchase ends (`outcomes`, Success when empty).
class DesktopStore : public Store {
public:
    explicit DesktopStore(Engine::World& world, DesktopStoreSettings settings = {});

    std::map<std::string, Product> catalog;  // by product id
    bool reachable = true;
    std::deque<Outcome> outcomes;
    RequestLog requests;

    Flavour StoreFlavour() const override { return settings_.flavour; }
    void SetUp(const std::vector<ProductDefinition>& products,
               std::function<void(bool ok, const std::vector<Product>&)> done,
               PurchaseCallback onPurchase) override;
    bool IsSetUp() const override { return setUp_; }
    void Buy(const std::string& productId, PurchaseCallback done) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;
    std::string AppReceipt() const override;
    void Restore(std::function<void(bool ok)> done) override;

    // The products of a product-table file by id, each priced as the store shows it
    // ("$4.99"); nothing when the file cannot be read or holds no valid product.
    static std::map<std::string, Product> ReadProductTable(const std::string& path,
                                                           std::string* error = nullptr);

    // Someone approved a deferred (or paid a pending) purchase: it arrives as a success.
    void Approve(const std::string& transactionId);
    // Purchases not confirmed yet (paid, pending or deferred), oldest first.
    const std::vector<Purchase>& Unconfirmed() const { return unconfirmed_; }

private:
    const Product* Sold(const std::string& productId) const;
    Purchase MakePurchase(const Product& product);
    void Load();
    void Save();

    Engine::World& world_;
    DesktopStoreSettings settings_;
    Replies replies_;
    bool setUp_ = false;
    std::map<std::string, Product> setUpProducts_;
    PurchaseCallback onPurchase_;
    std::vector<Purchase> unconfirmed_;
    std::vector<Purchase> owned_;  // non-consumables, for Restore
};

}  // namespace Services
