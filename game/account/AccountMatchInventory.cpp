#include "game/account/AccountMatchInventory.h"

#include "game/account/InventoryArchive.h"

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
