#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/common/Registered.h"

// What the match asks of the item inventory (InventoryArchive): a held driver's upgrade
// level, the upgraded distance of a driver, and the held items the in-match screens show
// and use. The account implements it; without an account no item is held and no upgrade
// adds distance.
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

    // For the in-match screens (HUD, ball list).
    // One held item as the screens show it.
    struct HeldItem {
        std::string itemId;
        std::string displayName;         // the instance's display name
        std::optional<int> remainingUses;  // none when the item carries no count
    };
    // The item of a category (ball 2, driver 3) with that id; none when not held.
    virtual std::optional<HeldItem> GetItem(int category, const std::string& itemId) const {
        (void)category, (void)itemId;
        return std::nullopt;
    }
    // The display list of a category: for balls the owned ones plus the balls of live time
    // bundles, in the inventory's order.
    virtual std::vector<HeldItem> GetAllTypeItems(int category) const {
        (void)category;
        return {};
    }
    // True when no live time bundle covers the item (its uses are counted).
    virtual bool IsExpireTimeItem(const std::string& itemId) const {
        (void)itemId;
        return true;
    }
    // Consumes uses of a ball; `done` runs with the id once the back-end has confirmed.
    // False, and no call back, for a ball not held or already being consumed.
    virtual bool ConsumeItemBall(const std::string& itemId, int count,
                                 std::function<void(const std::string&)> done) {
        (void)itemId, (void)count, (void)done;
        return false;
    }
};
