#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

class PointerDownToggle;

// Shows the on or off picture of the press toggle beside it, and a pressed look
// while the finger is down. It reads the toggle on the same press, so it shows the
// new state when the toggle comes first on the object.
class ToggleSpriteSwap : public Engine::Component,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler {
public:
    Engine::Ref<Engine::Image> targetImage;
    std::string onSprite;
    std::string offSprite;
    Engine::Ref<Engine::GameObject> pressedState;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void Initialize(bool value) { SetIsOn(value); }
    void UpdateValue(bool notifySubscribers);

    void Start() override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

private:
    bool isOn = false;
    Engine::Ref<PointerDownToggle> toggle;
};

