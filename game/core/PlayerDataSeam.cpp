/*
 * Answers account questions with empty results: no name, no equipped item, zero amounts, not
 * signed in. Get and Set go through the World's SeamSlot.
 */
#include "game/core/PlayerDataSeam.h"

#include "game/core/SeamSlot.h"

std::optional<std::string> PlayerDataSeam::GetCatalogDisplayName(const std::string&) const {
    return std::nullopt;
}
std::string PlayerDataSeam::GetSelectCatalogItem(int) const {
    return {};
}
float PlayerDataSeam::GetCatalogCustomDataFloat(const std::string&, const std::string&) const {
    return 0;
}
int PlayerDataSeam::GetEntryFee(const std::string&) const {
    return 0;
}
bool PlayerDataSeam::IsLogined() const {
    return false;
}
PlayerDataSeam& PlayerDataSeam::Get(Engine::World& world) {
    return SeamSlot<PlayerDataSeam>::Get(world);
}
// Replaces the held instance, so references from an earlier Get end here.
void PlayerDataSeam::Set(Engine::World& world, std::unique_ptr<PlayerDataSeam> seam) {
    SeamSlot<PlayerDataSeam>::Set(world, std::move(seam));
}
