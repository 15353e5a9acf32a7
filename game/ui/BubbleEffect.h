#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

// The speech bubble that tells about the reward video: fades in, stays a second,
// fades out and switches its object off.
class BubbleEffect : public Engine::Component {
public:
    static constexpr float FadeIn = 0.1f;
    static constexpr float FadeOut = 0.5f;

    Engine::Ref<Engine::Image> upgradePopup;
    Engine::Ref<Engine::Text> upgradePopupText1;

    void StartEffect();
    void DellayActive(float time);
};

