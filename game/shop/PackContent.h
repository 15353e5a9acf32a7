#pragma once
#include <string>
#include <vector>

#include "game/account/ItemDefine.h"
#include "services/backend/BackendRecords.h"

// What one slot of a store pack holds: the item behind a shop key, its category, how many
// it gives and the catalog item that shows it (the first item of a bundle, or the
// currency's own picture item).
struct PackContent {
    ItemDefine::ECategory category = ItemDefine::ECategory::none;
    int amount = 0;
    const Services::CatalogItem* shown = nullptr;
    bool isJewelry = false;  // a currency amount counted in jewels

    // The catalog item a shop key names; with `grantedItem`, a time bundle gives the
    // item it grants instead. None when the key or the item is unknown.
    static const Services::CatalogItem* ItemOfKey(const std::string& key, bool grantedItem);
    static PackContent Of(const Services::CatalogItem& item);
    // The item's first picture name ("imagename" is a comma-separated list); empty: none.
    static std::string FirstImage(const Services::CatalogItem* item);
    // The pieces of `text` between the `by` characters (none for an empty text).
    static std::vector<std::string> Split(const std::string& text, char by);
};
