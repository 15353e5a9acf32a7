/*
 * Shows the match the items held in InventoryArchive, as small copies and not as pointers into the
 * archive. Categories arrive as plain ints and are cast to the item enum without a range check.
 * Each call looks the archive up again and has a fallback when there is none.
 */
#include "game/account/AccountMatchInventory.h"

#include "game/account/InventoryArchive.h"

namespace {

// Filled by position, so the order must match the fields of HeldItem: id, name, remaining uses.
MatchInventory::HeldItem Held(const Services::ItemInstance& item) {
    return {item.itemId, item.displayName, item.remainingUses};
}

}  // namespace

// Without an archive an item is at level 1, not 0, while the distance lookups below fall back to
// 0.
int AccountMatchInventory::GetItemUpgradeLevel(const std::string& itemId) const {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return archive ? archive->GetItemUpgradeLevel(itemId) : 1;
}

float AccountMatchInventory::GetItemUpgradeLevelDistance(const std::string& itemId) const {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return archive ? archive->GetItemUpgradeLevelDistance(itemId) : 0.f;
}

float AccountMatchInventory::GetItemUpgradeLevelDistance(const std::string& itemId,
                                                         int level) const {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return archive ? archive->GetItemUpgradeLevelDistance(itemId, level) : 0.f;
}

std::optional<MatchInventory::HeldItem> AccountMatchInventory::GetItem(
    int category, const std::string& itemId) const {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    const Services::ItemInstance* item =
        archive ? archive->GetItem(static_cast<ItemDefine::ECategory>(category), itemId) : nullptr;
    if (!item) return std::nullopt;
    return Held(*item);
}

// The archive is not const here because counting changes its display list. The count is taken
// once, before the loop, so the list is not rebuilt while it is being indexed. Null entries are
// skipped, so the result can be shorter than the count.
std::vector<MatchInventory::HeldItem> AccountMatchInventory::GetAllTypeItems(int category) const {
    std::vector<HeldItem> items;
    InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    if (!archive) return items;
    const auto type = static_cast<ItemDefine::ECategory>(category);
    // The count call rebuilds the display list that the index calls read.
    const size_t count = archive->GetAllTypeItemCount(type);
    for (size_t i = 0; i < count; ++i)
        if (const Services::ItemInstance* item =
                archive->GetAllTypeItemIndex(type, static_cast<int>(i)))
            items.push_back(Held(*item));
    return items;
}

bool AccountMatchInventory::IsExpireTimeItem(const std::string& itemId) const {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return !archive || archive->IsExpireTimeItem(itemId);
}

// Without an archive this returns false and done is never called, so a caller waiting on done must
// check the result too.
bool AccountMatchInventory::ConsumeItemBall(const std::string& itemId, int count,
                                            std::function<void(const std::string&)> done) {
    InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return archive && archive->ConsumeItemBall(itemId, count, std::move(done));
}
