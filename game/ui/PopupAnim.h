#pragma once
#include "engine/scene/Component.h"

// The open animation of a popup object, run when it is enabled and disabled.
class PopupAnim : public Engine::Component {
public:
    enum class EAnimType { None = 0, Scale = 1, Punch = 2, ScaleAndPunch = 3 };
    static constexpr float PunchAmount = 0.1f;
    static constexpr float Overshoot = 1.15f;

    EAnimType animType = EAnimType::Punch;
    float animDuration = 0.3f;
    bool isActive = false;

    void OnEnable() override;
    void OnDisable() override;
    void PlayAnimation();
    void DoScaleAnim();
    void DoPunchAnim();
    void DoScaleAndPunch();
    void OnPlayAnim(float toScale, float duration);
};

