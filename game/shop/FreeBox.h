#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "services/backend/BackendRecords.h"

namespace Engine {
class Animator;
class GameObject;
class Image;
class Text;
class World;
}  // namespace Engine

// The home screen's free box: once in each twelve-hour UTC window a tap collects a silver
// box's reward; while taken it counts down to the window's end.
class FreeBox : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> gameObjectLock;
    Engine::Ref<Engine::GameObject> gameObjectUnLock;
    Engine::Ref<Engine::Image> imageUnLock;
    Engine::Ref<Engine::GameObject> gameObjectCount;
    Engine::Ref<Engine::Animator> animatorBox;
    Engine::Ref<Engine::Animator> animatorButton;
    Engine::Ref<Engine::Text> textTimer;
    float tickTime = 1.0f;
    std::string noReceiveMsg = "FREEBOX_NO_RECEIVE";

    static FreeBox* Create(Engine::World& world, Engine::GameObject* parent, Engine::Vector2 at);

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void UpdateTick();
    void OnReceiveButtonClick();
    void OnCompleteGetRewardBox(const Services::CloudFunctionResult& result);
    void OnCompleteCommonGetRewardBox(const Services::CloudFunctionResult& result);
    void GetFirstFreeBoxTime();
    void OnCompleteGetFirstFreeBoxTime(const Services::CloudFunctionResult& result);

    // "{0}h {1}m" for the time left.
    static std::string TimerText(std::chrono::milliseconds left);

private:
    void Send(const char* kind, bool retry,
              void (FreeBox::*handler)(const Services::CloudFunctionResult&));

    float elapseTime = 0;
};
