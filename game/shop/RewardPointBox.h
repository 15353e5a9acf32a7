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

// The home screen's point box: the points a player's matches earned fill a gauge; at ten,
// once the wait after the last point box has passed, a tap collects a gold box's reward.
class RewardPointBox : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> gameObjectLock;
    Engine::Ref<Engine::GameObject> gameObjectCount;
    Engine::Ref<Engine::Image> imageGage;
    Engine::Ref<Engine::Image> imageUnLock;
    Engine::Ref<Engine::Text> textCount;
    Engine::Ref<Engine::Text> textTimer;
    Engine::Ref<Engine::Animator> animatorBox;
    Engine::Ref<Engine::Animator> animatorButton;
    float tickTime = 1.0f;
    std::string noReceiveMsgCount = "REWARDPOINT_NO_RECEIVE_COUNT";
    std::string noReceiveMsgTime = "REWARDPOINT_NO_RECEIVE_TIME";

    static RewardPointBox* Create(Engine::World& world, Engine::GameObject* parent,
                                  Engine::Vector2 at);

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void UpdateTick();
    void OnReceiveButtonClick();
    void OnCompleteGetRewardBox(const Services::CloudFunctionResult& result);

    // "{0}H {1}M" for the time left.
    static std::string TimerText(std::chrono::milliseconds left);

private:
    void Send();

    std::string countFormat = "{0}/{1}";
    float elapseTime = 0;
};
