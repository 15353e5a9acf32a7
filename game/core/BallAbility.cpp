/*
 * Turns item stats into the numbers a ball's flight and roll are worked out from. SetAbility loads
 * the ball item's percentages and SetItemStat the golfer's driver, tee and avatar values; both
 * write plain fields that the distance, wind and friction methods then read, so they have to run
 * before those for a shot to reflect the equipped items. GetPrictionFactor also changes state: it
 * stores the backspin that GetBackspinFactor applies.
 */
#include "game/core/BallAbility.h"

#include <algorithm>
#include <charconv>

#include "game/core/FieldDefine.h"
#include "game/core/GameSetting.h"
#include "game/core/Golfer.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchInventory.h"
#include "game/core/StatDefine.h"

namespace Vantor {

namespace {

// Items count when the map allows them; no map settings allow them.
bool ItemsAllowed() {
    GameSetting* gs = GameSetting::InstanceOrNull();
    return !gs || gs->IsUsableItem();
}

}  // namespace

void BallAbility::Start() {
    // Test games play with a stronger backspin.
    if (MatchConnection::Of(world()).IsTestPlay() && backspinPercent > 0) backspinPercent += 100;
}

// The fields are cleared first because a stat that reads as zero is skipped below, and the
// previous ball's value would otherwise remain.
void BallAbility::SetAbility(const std::string& ballItemId) {
    ballWindResistPercent = 0;
    backspinPercent = 0;
    ballDistanceBonusPercent = 0;
    bunkerIgnorePercent = 0;
    const MatchCatalog& data = MatchCatalog::Of(world());
    for (const char* key :
         {StatDefine::STAT_WIND, StatDefine::STAT_DISTANCE, StatDefine::STAT_CONCENTRATION,
          StatDefine::STAT_COINBONUS, StatDefine::STAT_TIME, StatDefine::STAT_BACKSPIN,
          StatDefine::STAT_BUNKERIGNORE}) {
        float value = data.GetCatalogCustomDataFloat(ballItemId, key);
        if (value == 0) continue;
        std::string k = key;
        if (k == StatDefine::STAT_WIND)
            ballWindResistPercent = value;
        else if (k == StatDefine::STAT_DISTANCE)
            ballDistanceBonusPercent = value;
        else if (k == StatDefine::STAT_BACKSPIN)
            backspinPercent = value + 100;
        else if (k == StatDefine::STAT_BUNKERIGNORE)
            bunkerIgnorePercent = value;
    }
}

void BallAbility::SetItemStat(Golfer* golfer) {
    GameSetting* gs = GameSetting::InstanceOrNull();
    // When the map settings rule items out, the distance comes from the settings and no equipment
    // is read.
    if (gs && gs->MapDetaile() && !gs->IsUsableItem()) {
        driverDistance = gs->GetDriverDistance();
        return;
    }
    if (!golfer || !golfer->HasItem() || golfer->HasItem()->_driverId.empty()) return;
    const Golfer::HasItemInfo& items = *golfer->HasItem();
    const MatchCatalog& data = MatchCatalog::Of(world());
    // The level comes from the golfer's own item record, so the opponent's
    // ball flies with the opponent's driver.
    int level = 0;
    // If the text does not start with a number, from_chars leaves the level at 0.
    std::from_chars(items._driverLevel.data(),
                    items._driverLevel.data() + items._driverLevel.size(), level);
    // The tee's distance is added as an absolute amount, while the avatar's is kept as a
    // percentage for GetShootingDistance.
    driverDistance =
        MatchInventory::Of(world()).GetItemUpgradeLevelDistance(items._driverId, level) +
        data.GetCatalogCustomDataFloat(items._teeId, StatDefine::STAT_DISTANCE);
    itemWindResistPercent = data.GetCatalogCustomDataFloat(items._driverId, StatDefine::STAT_WIND) +
                            data.GetCatalogCustomDataFloat(items._avatarId, StatDefine::STAT_WIND);
    avatarDistancePercent =
        data.GetCatalogCustomDataFloat(items._avatarId, StatDefine::STAT_DISTANCE);
}

// Only the first term scales with the pull; the bonuses are shares of the full driver distance.
// With a driver of 200, a pull of 0.5, a ball bonus of 10 and an avatar bonus of 5, the result is
// 100 + 20 + 10 = 130, and a perfect bonus of 5 makes it 140.
float BallAbility::GetShootingDistance(Engine::Vector3 pullingPower, bool bPerfect) const {
    const float d = driverDistance;
    float distance = d * pullingPower.z + d * ballDistanceBonusPercent * 0.01f +
                     d * avatarDistancePercent * 0.01f;
    if (bPerfect && ItemsAllowed()) distance += d * perfectBonusPercent * 0.01f;
    return distance;
}

Engine::Vector3 BallAbility::GetWindPower(Engine::Vector3 windDir) const {
    const float power = windDir.y;
    // Clamped at zero so that negative resistance stats cannot strengthen the wind.
    const float resisted =
        std::max(0.f, power * (ballWindResistPercent + itemWindResistPercent) * 0.01f);
    const float sideways = windDir.x * (power - resisted) * windHorizontalPower;
    // Only exactly 1 and -1 are converted; any other z passes through unchanged. With power 10 and
    // 20 percent resistance in total, a tail wind gives 1 and a head wind -0.8.
    float headOrTail = windDir.z;
    // A tail wind is not reduced by the resistance.
    if (windDir.z == 1)
        headOrTail = power * 0.1f;
    else if (windDir.z == -1)
        headOrTail = (power - resisted) * -0.1f;
    return {sideways, power, headOrTail};
}

// Layers that do not set backspinValue leave the one from the last surface that did.
float BallAbility::GetPrictionFactor(int layer) {
    switch (layer) {
        case FieldDefine::WATER:
            return 3.f;
        case FieldDefine::FAIRWAY:
            backspinValue = backspinPercent;
            return prictions.fairway;
        case FieldDefine::ROUGH:
            backspinValue = backspinPercent;
            return prictions.rough;
        case FieldDefine::ROAD:
        case FieldDefine::ROCK:
            return prictions.road;
        case FieldDefine::BUNKER:
            return prictions.bunker - (prictions.bunker * bunkerIgnorePercent * 0.01f - 0.1f);
        case FieldDefine::GRASS:
            return prictions.grass;
        case FieldDefine::LEAF:
            return prictions.leaf;
        case FieldDefine::ASPHALT:
            return prictions.asphalt;
        case FieldDefine::FAIRWAY2:
            backspinValue = backspinPercent;
            return prictions.fairway2;
        default:
            return 0.05f;
    }
}

void BallAbility::SetAttributeByEditor(float driverDist, float perfectBonus, float windHoriPower,
                                       const Priction& prictionInfo) {
    driverDistance = driverDist;
    perfectBonusPercent = perfectBonus;
    windHorizontalPower = windHoriPower;
    prictions = prictionInfo;
}

}  // namespace Vantor
