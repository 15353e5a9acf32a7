#pragma once
#include <memory>
#include <string>

namespace Engine {
class World;
}

// What the match core asks of the item inventory (InventoryArchive); the
// account layer sets its own implementation on each World.
class InventoryArchiveSeam {
public:
    virtual ~InventoryArchiveSeam() = default;
    // InventoryArchive.GetItemUpgradeLevelDistance for the held item at its
    // upgrade level; 0 when not held.
    virtual float GetItemUpgradeLevelDistance(const std::string& itemId) const;
    // The catalog distance of a driver at a given upgrade level (the
    // "uldistance-{level}" value), for any golfer's driver, the opponent's too.
    virtual float GetItemUpgradeLevelDistance(const std::string& itemId, int level) const;

    static InventoryArchiveSeam& Get(Engine::World& world);
    static void Set(Engine::World& world, std::unique_ptr<InventoryArchiveSeam> seam);
};
