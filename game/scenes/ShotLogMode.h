#pragma once
#include <vector>

#include "game/core/EFieldType.h"
#include "game/modes/MultiplayMode.h"

namespace Engine {
class World;
}

namespace Vantor {

// The 1-vs-1 mode of a game on one course: notes every turn before it
// scores it (for the app's board and the tests).
class ShotLogMode : public Engine::Cloneable<ShotLogMode, MultiplayMode> {
public:
    // One finished turn as the game scored it.
    struct Shot {
        bool computer = false;
        float distance = 0;
        bool atRest = false;
        bool timeOut = false;
        EFieldType field = EFieldType::None;
        // Ended in the field, so its yards count.
        bool Scored() const { return !timeOut && IsFieldIn(field); }
    };

    ShotLogMode() = default;
    ShotLogMode(const ShotLogMode& o) : Cloneable(o) {}

    // The turns of the World's game so far, in order.
    static std::vector<Shot>& Shots(Engine::World& world);

    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType field, bool isTimeOut) override;
};

}  // namespace Vantor
