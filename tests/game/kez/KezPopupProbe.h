#pragma once
#include <string>
#include <vector>

namespace Engine {
class EventSystem;
class GameObject;
class World;
}  // namespace Engine

namespace KezTesting {

// What a player sees of the library's popups, and taps on them, through the
// World's event system (as a finger would, not by calling handlers).
class KezPopupProbe {
public:
    explicit KezPopupProbe(Engine::World& world);

    Engine::World& world() { return world_; }
    Engine::EventSystem& events() { return *events_; }

    // Open popups (of either kind), oldest first.
    std::vector<Engine::GameObject*> Popups() const;
    // The text a popup shows, "" when it has no text widget.
    static std::string Shown(const Engine::GameObject* popup);
    // The shown text of every open popup, oldest first.
    std::vector<std::string> ShownTexts() const;
    // Taps the centre of the element at `path` below `root` (e.g. a popup and
    // "Panel/Buttons/BtnYes"); false when there is no such element.
    bool Tap(const Engine::GameObject* root, const std::string& path);
    // Taps the centre of an element.
    bool Tap(const Engine::GameObject* element);
    bool TapYes(const Engine::GameObject* popup);
    bool TapNo(const Engine::GameObject* popup);

private:
    Engine::World& world_;
    Engine::EventSystem* events_ = nullptr;
};

}  // namespace KezTesting
