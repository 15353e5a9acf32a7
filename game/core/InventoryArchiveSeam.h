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

    static InventoryArchiveSeam& Get(Engine::World& world);
    static void Set(Engine::World& world, std::unique_ptr<InventoryArchiveSeam> seam);
};
