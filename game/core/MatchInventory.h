#pragma once
#include <string>

#include "services/common/Registered.h"

// What the match asks of the item inventory (InventoryArchive): a held driver's upgrade
// level and the upgraded distance of a driver. The account implements it; without an
// account no item is held and no upgrade adds distance.
class MatchInventory : public Services::Registered<MatchInventory> {
public:
    static constexpr const char* NotAvailable =
        "[MatchInventory] not available: no items held, no upgrade distance";
    virtual ~MatchInventory() = default;

    // The held driver's upgrade level; 1 when not held.
    virtual int GetItemUpgradeLevel(const std::string& itemId) const {
        (void)itemId;
        return 1;
    }
    // The held driver's distance at its upgrade level; 0 when not held.
    virtual float GetItemUpgradeLevelDistance(const std::string& itemId) const {
        (void)itemId;
        return 0;
    }
    // The catalog distance of a driver at a given upgrade level (the "uldistance-{level}"
    // value), for any golfer's driver, the opponent's too.
    virtual float GetItemUpgradeLevelDistance(const std::string& itemId, int level) const {
        (void)itemId, (void)level;
        return 0;
    }
};
