#pragma once

namespace Engine {
class World;
}  // namespace Engine

namespace Vantor {

class EffectManager;
namespace UI {
class UIController;
}  // namespace UI

// The course's effects under the ids the ball, the swing screen and the modes show:
// the landing surface, a perfect shot, a ball in the water, a release on the centre
// circle and a challenge's success or failure. They are built shown, so the effect
// manager made here takes and hides them on the scene's first frame.
class CourseEffects {
public:
    static EffectManager* Build(Engine::World& world, UI::UIController* swing);
};

}  // namespace Vantor
