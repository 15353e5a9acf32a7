#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
class World;
}  // namespace Engine
class ContextComponent;

namespace Vantor::UI {

class UIPopup;

// Runs a box's answer (a copy: it may ask the box again) and closes the box,
// unless the answer took the box away.
void AnswerAndHide(UIPopup& box, const std::function<void()>& answer);
// The fixed labels of a box take the current language's font, size and place.
void SetupLabels(const std::vector<Engine::Ref<ContextComponent>>& labels);

// The look of the message boxes, built as code: a full-screen dim that swallows
// taps, a centred panel (the popup's punched rectangle), labels and buttons.
class MessageBoxLayout {
public:
    static constexpr float ButtonY = -250;
    // The popup's root, spread over its parent, with the panel inside.
    static Engine::GameObject* Root(Engine::World& world, const char* name,
                                    Engine::GameObject* parent);
    // Wires the panel as the popup's punched rectangle and the message label.
    static void Attach(UIPopup& popup, Engine::GameObject* root, Engine::Vector2 messageAt);
    static Engine::GameObject* Panel(Engine::GameObject* root);
    static Engine::Text* Label(Engine::World& world, Engine::GameObject* parent, const char* name,
                               Engine::Vector2 at, Engine::Vector2 size, int fontSize);
    // A button at (x, ButtonY) on the panel, calling `onClick`; its caption is the
    // text-table label of `captionKey`, looked up again whenever it is enabled.
    static Engine::RectTransform* Button(Engine::World& world, Engine::GameObject* panel,
                                         const char* name, float x, const std::string& captionKey,
                                         std::function<void()> onClick,
                                         ContextComponent** caption = nullptr);
    // A button whose caption its box sets itself.
    static Engine::RectTransform* Button(Engine::World& world, Engine::GameObject* panel,
                                         const char* name, float x,
                                         std::function<void()> onClick, Engine::Text** caption);
};

}  // namespace Vantor::UI
