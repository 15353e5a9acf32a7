/*
 * Turns a shop key into a catalog item, and a catalog item into what a store slot draws: category,
 * amount and the item whose picture stands for it. ItemOfKey finds the item through PlayerData, Of
 * reads its bundle, and FirstImage picks one picture name from the item's custom data. Split
 * serves both the dashed currency ids and the comma-separated picture names.
 */
#include "game/shop/PackContent.h"

#include <sstream>
#include <vector>

#include "engine/scene/World.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"

// A trailing separator adds no empty piece, but one in the middle does: "a,b," gives two pieces,
// "a,,b" gives three.
std::vector<std::string> PackContent::Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

const Services::CatalogItem* PackContent::ItemOfKey(const std::string& key, bool grantedItem) {
    PlayerData* player = PlayerData::Instance();
    std::string id = player->GetShopData(key);
    if (id.empty()) return nullptr;
    InventoryArchive* archive = InventoryArchive::Instance();
    // A time bundle without a granted item leaves the id empty, and the catalog is then asked for
    // that empty id.
    if (grantedItem && archive->IsBundleTimeCatalog(id))
        id = archive->GetBundleBuyProductTimeItemIDCatalog(id).value_or("");
    return player->GetCatalog(id);
}

PackContent PackContent::Of(const Services::CatalogItem& item) {
    using E = ItemDefine::ECategory;
    PlayerData* player = PlayerData::Instance();
    PackContent c;
    c.category = InventoryArchive::GetItemCategory(item.itemClass);
    if (c.category == E::avatar || c.category == E::ball || c.category == E::driver) {
        // The first bundled item stands for the whole bundle, so three bundled balls give amount 3
        // and the picture of the first. Without a bundle the amount stays 0 and shown stays null.
        if (item.bundle && !item.bundle->bundledItems.empty()) {
            c.amount = static_cast<int>(item.bundle->bundledItems.size());
            c.shown = player->GetCatalog(item.bundle->bundledItems.front());
        }
    } else if (c.category == E::currency && item.bundle) {
        const auto& money = item.bundle->bundledVirtualCurrencies;
        // GJ is looked up first, so a bundle holding both currencies shows only its GJ amount.
        if (auto gj = money.find("GJ"); gj != money.end()) {
            c.amount = gj->second;
            c.isJewelry = true;
        } else if (auto gc = money.find("GC"); gc != money.end()) {
            c.amount = gc->second;
        }
        // "Bundle-Coin-T1-0001-5000": parts 2 to 4 name the picture item, part 5 the amount.
        std::vector<std::string> parts = Split(item.itemId, '-');
        // The display name is tried when the id has fewer than five pieces. For the id above,
        // pieces 1 to 3 join to "Coin-T1-0001" and piece 4 is "5000". If neither text has five
        // pieces, the amount stands but shown stays null.
        if (parts.size() < 5) parts = Split(item.displayName, '-');
        if (parts.size() >= 5) {
            c.shown = player->GetCatalog(parts[1] + "-" + parts[2] + "-" + parts[3]);
            // A difference is only logged; the slot keeps the amount from the bundle.
            if (std::to_string(c.amount) != parts[4])
                Engine::World::Current().log.Info("Coin Missmatch " + item.itemId);
        }
    }
    return c;
}

std::string PackContent::FirstImage(const Services::CatalogItem* item) {
    if (!item) return {};
    const std::string names =
        PlayerData::Instance()->GetCatalogCustomData(item->itemId, "imagename").value_or("");
    // Split gives no pieces for an empty text, so front() may only be called on a non-empty one.
    return names.empty() ? std::string() : Split(names, ',').front();
}
