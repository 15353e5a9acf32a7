/*
 * Carries out one player's request against the store, with a single fixed time and a shared random
 * source. Data and currency calls go straight to the store, while grants walk the catalog
 * recursively, writing instances and collecting them for the reply. A refusal is thrown midway,
 * after earlier writes may have been made, so the caller must roll the request back.
 */
#include "services/backend/CloudContext.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "services/backend/BackendStore.h"
#include "services/backend/TitleContent.h"

namespace Services {

namespace {
int64_t ToMs(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
// Bundles may hold drop tables that hold bundles; a loop in the seed data
// must not hang the server.
constexpr int kMaxGrantDepth = 8;
}  // namespace

// The store, content and random source are held by reference and must outlive the context. The
// time is copied once, so every stamp and expiry in the request agrees.
CloudContext::CloudContext(std::string playerId, TimePoint now, BackendStore& store,
                           const TitleContent& content, std::mt19937_64& random)
    : playerId_(std::move(playerId)),
      now_(now),
      store_(store),
      content_(content),
      random_(random) {}

std::optional<std::string> CloudContext::ReadOnlyValue(const std::string& key) {
    auto data = store_.GetData(playerId_, true, {key}, false);
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    return it->second.value;
}

void CloudContext::SetReadOnlyValue(const std::string& key, const std::string& value) {
    store_.SetData(playerId_, true, key, value, DataPermission::Private, ToMs(now_));
}

std::optional<std::string> CloudContext::UserValue(const std::string& key) {
    auto data = store_.GetData(playerId_, false, {key}, false);
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    return it->second.value;
}

// Unlike the read-only setter, this also raises the account's data version.
void CloudContext::SetUserValue(const std::string& key, const std::string& value,
                                DataPermission permission) {
    store_.SetData(playerId_, false, key, value, permission, ToMs(now_));
    store_.BumpDataVersion(playerId_);
}

UserDataResult CloudContext::ReadOnlyEcho(const std::vector<std::string>& keys) {
    UserDataResult r;
    r.data = store_.GetData(playerId_, true, keys, false);
    if (auto a = store_.FindAccount(playerId_)) r.dataVersion = a->dataVersion;
    return r;
}

int CloudContext::Balance(const std::string& code) {
    return store_.Balance(playerId_, code);
}

ModifyCurrencyResult CloudContext::AddCurrency(const std::string& code, int delta) {
    const int before = store_.Balance(playerId_, code);
    // Adding in 64 bits keeps the sum exact for the range checks. With 100 held, a delta of -150
    // gives -50 and is refused; nothing is written before both checks pass.
    const int64_t after = int64_t{before} + delta;
    if (after < 0)
        throw ServiceFailure{
            BackendError::Make(BackendErrorCode::InsufficientFunds, "not enough " + code)};
    if (after > INT32_MAX)
        throw ServiceFailure{BackendError::Make(BackendErrorCode::InvalidParams,
                                                "balance of " + code + " would overflow")};
    store_.SetBalance(playerId_, code, static_cast<int>(after));
    return ModifyCurrencyResult{code, static_cast<int>(after), delta};
}

std::string CloudContext::NewInstanceId() {
    // Sixteen zero-padded hex digits plus the terminator fill the buffer exactly.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(random_()));
    return buf;
}

GrantResult CloudContext::GrantItems(const std::vector<std::string>& itemIds,
                                     const std::string& catalogVersion) {
    GrantResult out;
    for (const auto& id : itemIds) Grant(id, catalogVersion, "", 0, out);
    // Read after the last grant, so currencies paid out by nested bundles are included.
    out.balances = store_.Balances(playerId_);
    return out;
}

void CloudContext::Grant(const std::string& id, const std::string& version,
                         const std::string& parent, int depth, GrantResult& out) {
    // Every step into a bundle's contents or a drawn table entry adds one level. Depths 0 to 8
    // pass and 9 throws, which ends a table or bundle that leads back to itself.
    if (depth > kMaxGrantDepth)
        throw ServiceFailure{
            BackendError::Make(BackendErrorCode::InternalError, "grant nests too deep at " + id)};
    if (const DropTable* table = content_.FindDropTable(id)) {
        int total = 0;
        // Negative weights count as zero here and in the draw below; the two loops must agree, or
        // the roll could run past the last entry.
        for (const auto& e : table->entries) total += std::max(0, e.second);
        if (total <= 0) return;
        // The roll lies in 0 to total - 1, and the entry that takes it below zero wins. With
        // weights 1 and 3, roll 0 picks the first entry and rolls 1 to 3 the second.
        int roll = static_cast<int>(random_() % static_cast<uint64_t>(total));
        for (const auto& e : table->entries) {
            roll -= std::max(0, e.second);
            if (roll < 0) {
                // The table passes its own parent on, so the drawn item is reported under the
                // enclosing bundle.
                Grant(e.first, version, parent, depth + 1, out);
                return;
            }
        }
        return;
    }
    const CatalogItem* item = content_.FindItem(version, id);
    if (!item)
        throw ServiceFailure{
            BackendError::Make(BackendErrorCode::ItemNotFound, "no catalog item " + id)};

    ItemInstance inst;
    inst.itemId = item->itemId;
    inst.itemClass = item->itemClass;
    inst.displayName = item->displayName;
    inst.catalogVersion = item->catalogVersion;
    inst.bundleParent = parent;

    if (item->bundle) {
        // The id is made even for a bundle without a usage period, which is never stored, because
        // its contents name it as their parent in the reply.
        inst.itemInstanceId = NewInstanceId();
        inst.bundleContents = item->bundle->bundledItems;
        if (item->usagePeriodSeconds) {
            // A time bundle stays held until it runs out.
            inst.expiration = now_ + std::chrono::seconds(*item->usagePeriodSeconds);
            store_.PutInstance(playerId_, inst);
        }
        // Added before the recursion so that the bundle precedes its contents in the result.
        out.items.push_back(inst);
        for (const auto& [code, amount] : item->bundle->bundledVirtualCurrencies)
            AddCurrency(code, amount);
        for (const auto& content : item->bundle->bundledItems)
            Grant(content, version, inst.itemInstanceId, depth + 1, out);
        return;
    }
    if (item->itemClass == "currency") return;  // a currency without a bundle grants nothing

    if (item->usageCount) {
        // Counted items stack on the instance already held.
        if (auto held = store_.FindInstanceOfItem(playerId_, item->itemId)) {
            // A held instance without a use count starts from 0, and the sum stops at INT32_MAX
            // instead of wrapping.
            const int64_t uses = int64_t{held->remainingUses.value_or(0)} + *item->usageCount;
            held->remainingUses = static_cast<int>(std::min<int64_t>(uses, INT32_MAX));
            // The parent belongs to this grant's reply only: it is cleared for the store and set
            // again afterwards.
            held->bundleParent.clear();
            store_.PutInstance(playerId_, *held);
            held->bundleParent = parent;
            // A bundle that lists an item several times reports it once.
            for (auto& earlier : out.items) {
                if (earlier.itemInstanceId == held->itemInstanceId) {
                    // The later entry replaces the earlier one because it carries the full count:
                    // two grants of 5 onto 10 report one instance with 20.
                    earlier = *held;
                    return;
                }
            }
            out.items.push_back(*held);
            return;
        }
        inst.remainingUses = *item->usageCount;
    }
    // Reached by items without a use count, which get a separate instance on every grant, and by
    // the first grant of a counted item.
    inst.itemInstanceId = NewInstanceId();
    if (item->usagePeriodSeconds)
        inst.expiration = now_ + std::chrono::seconds(*item->usagePeriodSeconds);
    ItemInstance stored = inst;
    stored.bundleParent.clear();
    store_.PutInstance(playerId_, stored);
    out.items.push_back(inst);
}

}  // namespace Services
