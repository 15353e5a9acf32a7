#pragma once
#include "engine/routine/Routine.h"
#include "game/modes/SingleplayMode.h"

class GoalArea;

namespace Vantor {

// The desert-highway challenge: a shot is a success when the ball is inside the goal area
// as its turn ends (a ball that rolls in and out again misses). The measured distance
// scores whatever the surface.
class DesertHighwayMode : public Engine::Cloneable<DesertHighwayMode, SingleplayMode> {
public:
    DesertHighwayMode() = default;
    DesertHighwayMode(const DesertHighwayMode& o) : Cloneable(o) { Engine::CopySceneFields(*this, o); }

    Engine::Ref<GoalArea> goalArea;
    bool isSuccessTurn = false;
    bool isAlreadyTurnEnd = false;

    void Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) override;
    void OnStartGame(std::function<void()> onStart) override;
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    void OnShooting() override { isAlreadyTurnEnd = false; }
    Engine::Routine SetupNextTurn(float waitTime) override;
    void SetSuccessTurn(bool value) { isSuccessTurn = value; }

    static constexpr auto kSceneFields =
        Engine::SceneFields<DesertHighwayMode>(SingleplayMode::kSceneFields);
};

}  // namespace Vantor
