#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
class Text;
class World;
}  // namespace Engine

namespace Vantor::UI {

// A button that shows an info bubble until the next press anywhere. The
// bubble's text carries the placeholder {0} for the winning count.
class SlotInfoButton : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> talkObj;
    Engine::Ref<Engine::Text> infoText;
    int winningCount = 0;
    std::string message;

    // A round info button centred `at` from its parent's centre, its bubble of the UI text
    // "SLOT_INFO" below it to the right, hidden until the first tap.
    static SlotInfoButton* Build(Engine::World& world, Engine::GameObject* parent,
                                 Engine::Vector2 at, int winningCount);

    void OnButtonClick();

private:
    Engine::Routine HideOnNextPress();
};

}  // namespace Vantor::UI
