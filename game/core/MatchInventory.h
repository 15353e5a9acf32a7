#pragma once
#include <string>

#include "services/common/Registered.h"

// What the match asks of the item inventory (InventoryArchive): the upgraded distance of
// a driver. No account class implements it yet (the app and tests install their own);
// without one no item is held and no upgrade adds distance.
class MatchInventory : public Services::Registered<MatchInventory> {
public:
    static constexpr const char* NotAvailable =
        "[MatchInventory] not available: no items held, no upgrade distance";
    virtual ~MatchInventory() = default;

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
