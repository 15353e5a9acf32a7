#pragma once

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Kez {

// The library's own popup layouts, the default builders of the two popup
// templates: a canvas over everything with a dimmed backdrop that keeps touches
// off the screen behind, a panel with the text at "Panel/ContentsText" and the
// buttons under "Panel/Buttons", and the popup component at the root.
class KezPopupLayout {
public:
    // Popups stack above the screens of a scene.
    static constexpr int SortingOrder = 100;

    static Engine::GameObject* BuildNotiPopup(Engine::World& world);
    static Engine::GameObject* BuildTwoButtonPopup(Engine::World& world);
};

}  // namespace Kez
