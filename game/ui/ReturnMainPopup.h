#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
class ContextComponent;

// The leave-the-game question of the course scene. In a match its yes button goes back to
// the main scene; in the tutorial the tutorial decides what leaving means.
class ReturnMainPopup : public Vantor::UI::UIPopup {
public:
    std::vector<Engine::Ref<ContextComponent>> contextCompArray;
    // What yes does instead of leaving (the tutorial's choice); kept for the scene's life.
    std::function<void()> onClick;

    // The box with its question and its yes and no buttons, hidden, under `parent`.
    static ReturnMainPopup* Build(Engine::World& world, Engine::GameObject* parent);

    void Initialize() override;
    using UIPopup::Show;
    // Asks whether to leave the match.
    void Show(bool bPlayAnim) override;
    // Asks whether to quit the tutorial; yes runs `resultCallback`.
    void Show(std::function<void()> resultCallback);
    // The yes button: the tutorial's answer, or back to the main scene (a quit match
    // counts for the achievement).
    void OnReturnMain();
};
