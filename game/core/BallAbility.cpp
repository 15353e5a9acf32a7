#include "game/core/BallAbility.h"

namespace Vantor {

void BallAbility::Start() {}
void BallAbility::SetAbility(const std::string&) {}
void BallAbility::SetItemStat(Golfer*) {}
float BallAbility::GetShootingDistance(Engine::Vector3, bool) const {
    return 0;
}
Engine::Vector3 BallAbility::GetWindPower(Engine::Vector3) const {
    return {};
}
float BallAbility::GetPrictionFactor(int) {
    return 0.05f;
}
void BallAbility::SetAttributeByEditor(float driverDist, float perfectBonus, float windHoriPower,
                                       const Priction& prictionInfo) {
    driverDistance = driverDist;
    perfectBonusPercent = perfectBonus;
    windHorizontalPower = windHoriPower;
    prictions = prictionInfo;
}

}  // namespace Vantor
