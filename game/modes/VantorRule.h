#pragma once
#include "game/modes/Rule.h"

namespace Vantor {

// The rule LongHit: the longest drive is the total, the last shot the best.
class VantorRule : public Engine::Cloneable<VantorRule, Rule> {
public:
    VantorRule() = default;
    VantorRule(const VantorRule& o) : Cloneable(o) {}

    void SetVantor(TurnInfo& playerTurnInfo, float ballDistance) override;
};

}  // namespace Vantor
