#pragma once
#include "engine/routine/Routine.h"
#include "game/modes/SingleplayMode.h"

namespace Vantor {

class BalloonControl;

// The moving-balloon challenge: a shot that touches the balloon is a success. A hit ends
// the turn 2.5 s after the hit, wherever the ball is; the ball's own rest that follows is
// not counted again. No distance is scored.
class MovingBalloonMode : public Engine::Cloneable<MovingBalloonMode, SingleplayMode> {
public:
    MovingBalloonMode() = default;
    MovingBalloonMode(const MovingBalloonMode& o) : Cloneable(o) { Engine::CopySceneFields(*this, o); }

    static constexpr float HitTurnEndSeconds = 2.5f;

    Engine::Ref<BalloonControl> balloonCtrl;
    bool isHitBalloon = false;
    bool isAlreadyTurnEnd = false;

    void Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) override;
    void OnStartGame(std::function<void()> onStart) override;
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    void OnShooting() override { isAlreadyTurnEnd = false; }
    Engine::Routine SetupNextTurn(float waitTime) override;
    void OnHitBalloon();

private:
    Engine::Routine WaitForTurnEnd();
    void ShowBalloonOnNewPath();

public:
    static constexpr auto kSceneFields =
        Engine::SceneFields<MovingBalloonMode>(SingleplayMode::kSceneFields);
};

}  // namespace Vantor
