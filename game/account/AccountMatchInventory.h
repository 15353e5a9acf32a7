#pragma once
#include "game/core/MatchInventory.h"

// The match's view of the held items (InventoryArchive) and the drivers' upgrade tables.
class AccountMatchInventory : public MatchInventory {
public:
    int GetItemUpgradeLevel(const std::string& itemId) const override;
    float GetItemUpgradeLevelDistance(const std::string& itemId) const override;
    float GetItemUpgradeLevelDistance(const std::string& itemId, int level) const override;
};
