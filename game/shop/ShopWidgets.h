#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Image;
class RecycledList;
class RectTransform;
class Text;
class World;
}  // namespace Engine

// The pieces the reward and social screens are built from, in the game's one look: panels,
// labels, pictures and pill buttons placed on the 1080 x 1920 reference.
class ShopWidgets {
public:
    static constexpr Engine::Color TextDark{0.118f, 0.165f, 0.22f, 1};
    static constexpr Engine::Color Gold{1.f, 0.788f, 0.2f, 1};

    // A centred rectangle of `size` at `position` inside the parent.
    static Engine::RectTransform* Place(Engine::GameObject* g, Engine::Vector2 position,
                                        Engine::Vector2 size);
    static Engine::Image* Picture(Engine::World& world, Engine::GameObject* parent,
                                  const std::string& name, const std::string& sprite,
                                  Engine::Vector2 position, Engine::Vector2 size);
    static Engine::Text* Label(Engine::World& world, Engine::GameObject* parent,
                               const std::string& name, const std::string& text,
                               Engine::Vector2 position, Engine::Vector2 size, int fontSize);
    // A pill button with a white caption.
    static Engine::GameObject* Button(Engine::World& world, Engine::GameObject* parent,
                                      const std::string& name, const std::string& sprite,
                                      const std::string& caption, Engine::Vector2 position,
                                      Engine::Vector2 size, std::function<void()> onClick);
    // A list popup's panel: the title, a close button running `onClose` and a scroll view of
    // `listSize` at `listAt` holding a recycled list; the cell templates go below `templates`,
    // an inactive holder on the popup's root.
    struct ListPanel {
        Engine::RecycledList* list = nullptr;
        Engine::GameObject* templates = nullptr;
    };
    static ListPanel ListPopup(Engine::World& world, Engine::GameObject* root,
                               Engine::GameObject* panel, const std::string& title,
                               Engine::Vector2 listAt, Engine::Vector2 listSize,
                               std::function<void()> onClose);
    // Points the button at `path` below `root` to `onClick` alone. A cell copied from its
    // template binds its buttons again, or they would act on the template.
    static void Rebind(const Engine::GameObject& root, const char* path,
                       std::function<void()> onClick);
    // A child's component found by its path below `root`; none when missing.
    template <class T>
    static T* Find(const Engine::GameObject& root, const char* path);
};

#include "engine/scene/GameObject.h"

template <class T>
T* ShopWidgets::Find(const Engine::GameObject& root, const char* path) {
    Engine::GameObject* g = root.Find(path);
    return g ? g->GetComponent<T>() : nullptr;
}
