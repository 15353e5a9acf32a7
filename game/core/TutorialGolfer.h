#pragma once
#include "game/core/Golfer.h"

namespace Vantor {

// The golfer of the tutorial: the tutorial's steps decide when the ball may
// be pulled and when it may be held.
class TutorialGolfer : public Engine::Cloneable<TutorialGolfer, Golfer> {
public:
    TutorialGolfer() = default;

    bool IsUsableBall = false;
    bool IsUsePulling = false;

    // Turns the current ball back to no rotation.
    void ResetBallRotate();

protected:
    void UpdateInput() override;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<TutorialGolfer>(Golfer::kSceneFields);
};

}  // namespace Vantor
