#pragma once
#include <string>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine
namespace Vantor::UI {
class UIPopup;
}

// The shop's small boxes: a text and one confirm button that runs the box's answer.
class ShopMessageBox {
public:
    // Hidden, under `parent`, with the text of `textKey`.
    static Vantor::UI::UIPopup* Build(Engine::World& world, Engine::GameObject* parent,
                                      const char* name, const std::string& textKey);
    // A text of the UI table, else of the popup table, else the key itself.
    static std::string Caption(const std::string& key);
};
