#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class GameObject;
}

namespace Vantor::UI {

// The press feedback of a button: a click sound and a shrink while the finger is
// down, shared by the objects pressed along with it.
class ButtonEvent : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler {
public:
    enum class EButtonEventType { None = 0, Scale = 1 };

    // Every button scales, whatever this holds.
    EButtonEventType eventType = EButtonEventType::Scale;
    std::string clickSoundName = "ButtonClick";
    float targetValue = -0.08f;
    float duration = 0.08f;
    std::vector<Engine::Ref<Engine::GameObject>> eventGroupTrs;
    // The button's own scale at its first press.
    Engine::Vector3 ownerOriginScale{0, 0, 0};
    std::vector<Engine::Vector3> originScales;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
};

}  // namespace Vantor::UI
