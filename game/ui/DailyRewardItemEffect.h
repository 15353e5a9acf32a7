#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Image;
}

// The highlight of a seven-day reward slot: a single fade-out, or, looping, a
// pulse of its alpha and its size, one second a step.
class DailyRewardItemEffect : public Engine::Component {
public:
    static constexpr float StepSeconds = 1;
    static constexpr float PulseScale = 1.1f;

    Engine::Ref<Engine::Image> effectImage;
    Engine::Color initColor;
    bool isLoopPlay = false;

    void Awake() override;
    void OnEnable() override;
    void InitEffect();
    void OncePlayAlphaEffect();
    void LoopPlayAlphaEffect();
    void LoopPlayScaleEffect();
};

