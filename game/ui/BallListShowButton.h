#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEventData.h"

namespace Vantor::UI {

class UIBallList;

// The ball list's show button under the finger: it grows while pressed on the own turn;
// the release (the button's click) opens the list.
class BallListShowButton : public Engine::Component, public Engine::IPointerDownHandler {
public:
    Engine::Ref<UIBallList> ballList;

    void OnPointerDown(Engine::PointerEventData& e) override;
};

}  // namespace Vantor::UI
