#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class BalloonPath;

namespace Vantor {

class CameraController;

// The balloon target of the moving-balloon challenge: it flies along one of
// its paths per turn, every path once before any repeats, and tells the
// mode when the ball hits it. Outside its map it switches itself off.
class BalloonControl : public Engine::Cloneable<BalloonControl> {
public:
    static constexpr const char* MapName = "MovingBalloon";

    BalloonControl() = default;

    float speed = 1;
    float duration = 5;  // a whole path takes duration / speed seconds
    std::vector<Engine::Ref<BalloonPath>> pathList;
    Engine::Ref<Engine::GameObject> confettiEffect;
    std::vector<int> prevPathIndex;
    Engine::Ref<CameraController> camCtrl;
    float progress = 0;
    int pathIndex = 0;
    int moveDir = 1;
    bool isPlaySound = false;
    Engine::Event<> onDetected;

    bool IsDetectedBall() const { return isDetectedBall; }
    void SetIsDetectedBall(bool value) { isDetectedBall = value; }

    // The mode's hit handler.
    void Setup(std::function<void()> onAction);
    // A new path for the next turn.
    void OnUpdatePath();
    // Lets the crowd sound play once in the new turn.
    void UpdateTurn() { isPlaySound = false; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    BalloonPath* CurrentPath() const;
    bool isDetectedBall = false;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<BalloonControl>(
        &BalloonControl::speed, &BalloonControl::duration, &BalloonControl::pathList,
        &BalloonControl::confettiEffect);
};

}  // namespace Vantor
