#pragma once
#include <string>

#include "game/modes/Rule.h"

namespace Vantor {

// The rule AddOn: the drives add up to the total, the longest is the best.
// Each turn's record also goes into the match sync data, under the side of
// the device whose turn it was, so a resumed game can show it again.
class TotalDriveRule : public Engine::Cloneable<TotalDriveRule, Rule> {
public:
    TotalDriveRule() = default;
    TotalDriveRule(const TotalDriveRule& o) : Cloneable(o) {}

    void SetVantor(TurnInfo& playerTurnInfo, float ballDistance) override;
    // "{best}-{total}" as plain whole numbers.
    static std::string DistanceRecord(const TurnInfo& info);
};

}  // namespace Vantor
