#pragma once
#include "game/modes/SingleplayMode.h"

namespace Vantor {

// The warm-up challenge (and the river crossing, whose record names this template): a
// shot that comes to rest in the field is a success; the distance scores as in any game.
class EasyWarmUpMode : public Engine::Cloneable<EasyWarmUpMode, SingleplayMode> {
public:
    EasyWarmUpMode() = default;
    EasyWarmUpMode(const EasyWarmUpMode& o) : Cloneable(o) { Engine::CopySceneFields(*this, o); }

    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    Engine::Routine SetupNextTurn(float waitTime) override;

    static constexpr auto kSceneFields = Engine::SceneFields<EasyWarmUpMode>(SingleplayMode::kSceneFields);
};

}  // namespace Vantor
