/*
 * Plays a platform store on a desktop: it reads a price table, makes up purchases with signed
 * receipts and, when a file is named, keeps them across runs. SetUp has to succeed before Buy,
 * Approve or Restore can deliver a purchase, since it fills the product list and keeps the
 * purchase callback. A purchase stays in unconfirmed_ until ConfirmPendingPurchase, and a
 * successful SetUp delivers again what is left there. Bought non-consumables also go into owned_,
 * which Restore reads. Results are posted through replies_, not given inside the call.
 */
#include "services/store/DesktopStore.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/files/DataFolder.h"
#include "engine/scene/World.h"
#include "services/crypto/Crypto.h"

namespace Services {

using nlohmann::json;

std::unique_ptr<Store> Store::MakeDefault(Engine::World& world) {
    return std::make_unique<DesktopStore>(world);
}

namespace {

// At most 16 bytes, the size of the buffer; 8 bytes give 16 digits. The text is empty when the
// random source fails.
std::string RandomHex(size_t bytes) {
    std::array<uint8_t, 16> b{};
    if (!Crypto::RandomBytes(std::span(b.data(), bytes))) return {};
    return Crypto::Hex(std::span(b.data(), bytes));
}

json ToJson(const Store::Purchase& p) {
    return {{"productId", p.productId}, {"transactionId", p.transactionId}, {"receipt", p.receipt}};
}

// A missing key becomes an empty string.
Store::Purchase FromJson(const json& j) {
    return {j.value("productId", ""), j.value("transactionId", ""), j.value("receipt", "")};
}

}  // namespace

DesktopStore::DesktopStore(Engine::World& world, DesktopStoreSettings settings)
    : requests(world, "Store"), world_(world), settings_(std::move(settings)), replies_(world) {
    if (!settings_.productTable.empty()) {
        std::string error;
        // A table that cannot be used is only logged. The catalog then stays empty, and Sold has
        // just anyProduct to offer.
        catalog = ReadProductTable(settings_.productTable, &error);
        if (catalog.empty()) requests.Add("no products listed: " + error);
    }
    Load();
}

// A fault in the table as a whole gives an empty map and a reason, while a faulty row is skipped
// and the others still count.
std::map<std::string, Store::Product> DesktopStore::ReadProductTable(const std::string& path,
                                                                     std::string* error) {
    std::map<std::string, Product> products;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::map<std::string, Product>{};
    };
    std::ifstream in(path);
    if (!in) return fail("cannot read " + path);
    // With exceptions turned off, broken text parses to a discarded value, which is not an object,
    // so the next check catches both cases.
    json table = json::parse(in, nullptr, false);
    if (!table.is_object()) return fail(path + " is not a product table");
    const json currency = table.value("currency", json("USD"));
    if (!currency.is_string() || currency.get<std::string>().size() != 3)
        return fail(path + " names no three-letter currency");
    const std::string code = currency.get<std::string>();
    // A price of 4.99 shows as "$4.99" in USD and as "EUR 4.99" in EUR.
    const std::string symbol = code == "USD" ? "$" : code + " ";
    const json list = table.value("products", json::array());
    if (!list.is_array()) return fail(path + " lists no products");
    for (const json& row : list) {
        if (!row.is_object()) continue;
        // A missing field becomes a JSON null, which fails the type checks below.
        const json id = row.value("id", json()), price = row.value("price", json());
        // Every product the store sells has a name and a price above nothing.
        if (!id.is_string() || id.get<std::string>().empty() || !price.is_number() ||
            !(price.get<double>() > 0) || price.get<double>() > 10000)
            continue;
        Product p;
        p.id = id.get<std::string>();
        p.localizedPrice = price.get<double>();
        // Large enough, since the price limit of 10000 makes "10000.00" the longest text.
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", p.localizedPrice);
        p.price = symbol + shown;
        p.isoCurrencyCode = code;
        if (auto d = row.find("description"); d != row.end() && d->is_string())
            p.description = d->get<std::string>();
        // std::move is only a cast, so p.id is still whole when it is used as the key. A repeated
        // id replaces the earlier row.
        products[p.id] = std::move(p);
    }
    if (products.empty()) return fail(path + " lists no valid product");
    return products;
}

// A catalog entry wins over anyProduct, which counts only when it has a price. What comes back may
// not carry the id asked for, so SetUp writes the id into its own copy.
const Store::Product* DesktopStore::Sold(const std::string& productId) const {
    if (auto it = catalog.find(productId); it != catalog.end()) return &it->second;
    return settings_.anyProduct.price.empty() ? nullptr : &settings_.anyProduct;
}

void DesktopStore::SetUp(const std::vector<ProductDefinition>& products,
                         std::function<void(bool ok, const std::vector<Product>&)> done,
                         PurchaseCallback onPurchase) {
    requests.Add("SetUp " + std::to_string(products.size()) + " products");
    std::vector<Product> sold;
    // Cleared even when the store turns out unreachable, so a failed SetUp leaves nothing to buy.
    setUpProducts_.clear();
    if (reachable)
        for (const ProductDefinition& d : products)
            if (const Product* p = Sold(d.id)) {
                Product product = *p;
                product.id = d.id;
                product.type = d.type;
                product.storeSpecificId = d.storeSpecificId.empty() ? d.id : d.storeSpecificId;
                setUpProducts_[d.id] = product;
                sold.push_back(product);
            }
    const bool ok = reachable;
    setUp_ = ok;
    // A failed SetUp keeps the callback of an earlier successful one.
    if (ok) onPurchase_ = std::move(onPurchase);
    // A copy, because the handler may confirm a purchase during the loop below, and that erases
    // from unconfirmed_. The purchases follow the done callback, so the caller has its product
    // list first.
    std::vector<Purchase> redelivered = ok ? unconfirmed_ : std::vector<Purchase>{};
    replies_.Post([this, ok, sold, redelivered, done = std::move(done)] {
        if (done) done(ok, sold);
        for (const Purchase& p : redelivered)
            if (onPurchase_) onPurchase_(Outcome::Success, p);
    });
}

// Builds three layers of JSON, each held as text inside the next: the order data, the payload with
// its signature, and the receipt. The HMAC covers the exact bytes of the order data, so a checker
// must use that string as it stands and not write it out anew.
Store::Purchase DesktopStore::MakePurchase(const Product& product) {
    const bool google = settings_.flavour == Flavour::GooglePlay;
    const std::string transactionId = (google ? "GPA." : "1000") + RandomHex(8);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const std::string data = json{
        {"orderId", transactionId},
        {"packageName", settings_.packageName},
        {"productId", product.storeSpecificId},
        {"purchaseTime", now},
        {"purchaseState", 0},
        {"purchaseToken",
         RandomHex(16)}}.dump();
    const std::string payload =
        json{{"json", data}, {"signature", Crypto::HmacSha256Hex(settings_.storeKey, data)}}.dump();
    const std::string receipt = json{
        {"Store", google ? "GooglePlay" : "AppleAppStore"},
        {"TransactionID", transactionId},
        {"Payload", payload}}.dump();
    // The game's own product id goes here, while the signed data carries the store-specific one.
    return {product.id, transactionId, receipt};
}

void DesktopStore::Buy(const std::string& productId, PurchaseCallback done) {
    requests.Add("Buy " + productId);
    Outcome outcome = Outcome::Success;
    // Each call uses up one scripted outcome, even if the check below then turns it into Failed.
    // With no script left a purchase succeeds.
    if (!outcomes.empty()) {
        outcome = outcomes.front();
        outcomes.pop_front();
    }
    auto product = setUpProducts_.find(productId);
    if (!setUp_ || !reachable || product == setUpProducts_.end()) outcome = Outcome::Failed;

    Purchase purchase;
    if (outcome == Outcome::Success || outcome == Outcome::Pending ||
        outcome == Outcome::Deferred) {
        // The product is known to exist here, because a missing one has already made the outcome
        // Failed.
        purchase = MakePurchase(product->second);
        unconfirmed_.push_back(purchase);
        if (outcome == Outcome::Success && product->second.type != ProductType::Consumable)
            owned_.push_back(purchase);
        // Saved before the reply is posted, so the purchase is on file if the program ends before
        // the callback runs.
        Save();
    }
    replies_.Post([outcome, purchase, done = std::move(done)] {
        if (done) done(outcome, purchase);
    });
}

// Delivers through the callback from SetUp, as the one given to Buy has already had its answer.
// The purchase stays unconfirmed until it is confirmed like the others.
void DesktopStore::Approve(const std::string& transactionId) {
    requests.Add("Approve " + transactionId);
    auto it = std::find_if(unconfirmed_.begin(), unconfirmed_.end(),
                           [&](const Purchase& p) { return p.transactionId == transactionId; });
    if (it == unconfirmed_.end() || !setUp_) return;
    replies_.Post([this, purchase = *it] {
        if (onPurchase_) onPurchase_(Outcome::Success, purchase);
    });
}

// Leaves owned_ alone, so a confirmed non-consumable can still be restored. An unknown id removes
// nothing.
void DesktopStore::ConfirmPendingPurchase(const std::string& transactionId) {
    requests.Add("ConfirmPendingPurchase " + transactionId);
    std::erase_if(unconfirmed_,
                  [&](const Purchase& p) { return p.transactionId == transactionId; });
    Save();
}

// Gives the payload of the newest unconfirmed purchase, and nothing once all are confirmed.
std::string DesktopStore::AppReceipt() const {
    if (unconfirmed_.empty()) return {};
    json receipt = json::parse(unconfirmed_.back().receipt, nullptr, false);
    return receipt.is_object() ? receipt.value("Payload", "") : std::string();
}

void DesktopStore::Restore(std::function<void(bool ok)> done) {
    requests.Add("Restore");
    // Only the Apple flavour restores here; with the other one the caller is told false and gets
    // no purchases.
    const bool ok = reachable && setUp_ && settings_.flavour == Flavour::AppleAppStore;
    std::vector<Purchase> restored = ok ? owned_ : std::vector<Purchase>{};
    replies_.Post([this, ok, restored, done = std::move(done)] {
        if (done) done(ok);
        for (const Purchase& p : restored)
            if (onPurchase_) onPurchase_(Outcome::Success, p);
    });
}

// Appends to the lists, so it is meant to run once, on empty ones. A missing file is a normal
// first start and is not logged, unlike a damaged one.
void DesktopStore::Load() {
    if (settings_.purchasesFile.empty()) return;
    const auto text = world_.dataFolder().ReadText(settings_.purchasesFile);
    if (!text) return;
    json j = json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        requests.Add("the purchases file is damaged; starting without it");
        return;
    }
    for (const char* key : {"unconfirmed", "owned"}) {
        auto& list = std::string(key) == "owned" ? owned_ : unconfirmed_;
        if (auto it = j.find(key); it != j.end() && it->is_array())
            for (const json& p : *it)
                if (p.is_object()) list.push_back(FromJson(p));
    }
}

// Rewrites both lists in full. If the write fails they remain in memory, and the next Save tries
// again.
void DesktopStore::Save() {
    if (settings_.purchasesFile.empty()) return;
    json j{{"unconfirmed", json::array()}, {"owned", json::array()}};
    for (const Purchase& p : unconfirmed_) j["unconfirmed"].push_back(ToJson(p));
    for (const Purchase& p : owned_) j["owned"].push_back(ToJson(p));
    if (!world_.dataFolder().WriteText(settings_.purchasesFile, j.dump()))
        requests.Add("the purchases file cannot be written");
}

}  // namespace Services
