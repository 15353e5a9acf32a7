#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/Priction.h"

namespace Vantor {

class Golfer;

// The ball's shot stats: the driver distance and the percentages the
// equipped items add, and the friction of each surface.
class BallAbility : public Engine::Cloneable<BallAbility> {
public:
    // Scene-set, with their defaults.
    float driverDistance = 570.f;
    float ballDistanceBonusPercent = 0.f;
    float perfectBonusPercent = 5.f;
    float ballWindResistPercent = 1.f;
    float backspinPercent = 80.f;
    float bunkerIgnorePercent = 0.f;
    Priction prictions;
    float windHorizontalPower = 0.0035f;

    // Run-time.
    float avatarDistancePercent = 0.f;
    float itemWindResistPercent = 0.f;
    float backspinValue = 0.f;

    void Start() override;

    // The ball item's stats (WIND, DISTANCE, BACKSPIN, BUNKERIGNORE).
    void SetAbility(const std::string& ballItemId);
    // The golfer's driver, caddie and golf tee, once per turn.
    void SetItemStat(Golfer* golfer);
    // The aim distance of a shot at the pull's power rate (its z).
    float GetShootingDistance(Engine::Vector3 pullingPower, bool bPerfect) const;
    // (sideways term, power, head or tail term) of a wind (x, power, z).
    Engine::Vector3 GetWindPower(Engine::Vector3 windDir) const;
    // The friction factor of a physics layer; fairway, rough and fairway2
    // also put the backspin in force.
    float GetPrictionFactor(int layer);
    float GetBackspinFactor(float friction) const { return friction * backspinValue * 0.01f; }
    void SetAttributeByEditor(float driverDist, float perfectBonus, float windHoriPower,
                              const Priction& prictionInfo);

    float DriverDistance() const { return driverDistance; }
    float PerfectBonusPercent() const { return perfectBonusPercent; }
    const Priction& PrictionInfo() const { return prictions; }
    float WindHorizontalPower() const { return windHorizontalPower; }
};

}  // namespace Vantor
