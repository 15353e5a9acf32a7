/*
 * Copies the account's equipped caddie, driver and tee onto the golfer this device controls, once,
 * when the component starts.
 */
#include "game/scenes/AccountLoadout.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "game/core/Golfer.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"

namespace Vantor {

namespace {
// The categories of the equipped items, as the account numbers them.
constexpr int kAvatar = 1, kDriver = 3, kGolfTee = 5;
}  // namespace

void AccountLoadout::Start() {
    Golfer* golfer = GetComponent<Golfer>();
    // Items set earlier win: a golfer that has them is left alone, as is one without authority
    // here.
    if (!golfer || !golfer->hasAuthority() || golfer->HasItem()) return;
    const MatchCatalog& catalog = MatchCatalog::Of(world());
    const std::string avatar = catalog.GetSelectCatalogItem(kAvatar);
    const std::string driver = catalog.GetSelectCatalogItem(kDriver);
    const std::string tee = catalog.GetSelectCatalogItem(kGolfTee);
    // One equipped item is enough to go on; the others are then passed as empty names.
    if (driver.empty() && avatar.empty() && tee.empty()) return;
    const int level = MatchInventory::Of(world()).GetItemUpgradeLevel(driver);
    golfer->SetHasItemInfo(avatar, driver, std::to_string(level), tee);
}

}  // namespace Vantor
