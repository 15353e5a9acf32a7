#pragma once
#include "engine/scene/Component.h"

class TurnInfo;

namespace Vantor {

// A scoring rule: how a golfer's scored distance enters its turn record. The
// settings keep one rule object per rule, found by its scene object's name
// ("LongHit", "AddOn"); the modes call SetVantor once per turn end.
class Rule : public Engine::Cloneable<Rule> {
public:
    Rule() = default;
    Rule(const Rule& o) : Cloneable(o) {}

    virtual void Setup() {}
    virtual void SetVantor(TurnInfo& playerTurnInfo, float ballDistance) {
        (void)playerTurnInfo, (void)ballDistance;
    }
    virtual int GetWinnerPlayerNum() { return 0; }
    virtual void OnTurnEnd() {}
    virtual void SetupNextTurn() {}

public:
    static constexpr auto kSceneFields = Engine::SceneFields<Rule>();
};

}  // namespace Vantor
