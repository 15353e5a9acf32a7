/*
 * Declares the inventory interface that the match reads, with item categories as ints and items
 * returned by value.
 */
#pragma once
#include "game/core/MatchInventory.h"

// The match's view of the held items (InventoryArchive) and the drivers' upgrade tables.
class AccountMatchInventory : public MatchInventory {
public:
    int GetItemUpgradeLevel(const std::string& itemId) const override;
    float GetItemUpgradeLevelDistance(const std::string& itemId) const override;
    float GetItemUpgradeLevelDistance(const std::string& itemId, int level) const override;

    // Empty when the item is not held or there is no archive.
    std::optional<HeldItem> GetItem(int category, const std::string& itemId) const override;
    std::vector<HeldItem> GetAllTypeItems(int category) const override;
    // Also true when there is no archive to ask.
    bool IsExpireTimeItem(const std::string& itemId) const override;
    bool ConsumeItemBall(const std::string& itemId, int count,
                         std::function<void(const std::string&)> done) override;
};
