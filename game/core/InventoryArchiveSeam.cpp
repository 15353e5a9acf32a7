/*
 * Answers both distance queries with 0 unless a subclass overrides them, and leaves finding or
 * replacing a World's instance to SeamSlot.
 */
#include "game/core/InventoryArchiveSeam.h"

#include "game/core/SeamSlot.h"

float InventoryArchiveSeam::GetItemUpgradeLevelDistance(const std::string&) const {
    return 0;
}
float InventoryArchiveSeam::GetItemUpgradeLevelDistance(const std::string&, int) const {
    return 0;
}
InventoryArchiveSeam& InventoryArchiveSeam::Get(Engine::World& world) {
    return SeamSlot<InventoryArchiveSeam>::Get(world);
}
// Takes ownership of the seam, so the caller's pointer is empty afterwards.
void InventoryArchiveSeam::Set(Engine::World& world, std::unique_ptr<InventoryArchiveSeam> seam) {
    SeamSlot<InventoryArchiveSeam>::Set(world, std::move(seam));
}
