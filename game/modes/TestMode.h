#pragma once
#include "game/modes/Mode.h"

namespace Vantor {

// The mode of a course opened directly, also used to play a short game on
// one or two devices: each golfer shoots in turn until maxTurnCount shots,
// with a new wind after every second shot.
class TestMode : public Engine::Cloneable<TestMode, Mode> {
public:
    TestMode() = default;
    TestMode(const TestMode& o) : Cloneable(o) {}

    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    void GameEnd() override;
    void DoRematch() override;
};

}  // namespace Vantor
