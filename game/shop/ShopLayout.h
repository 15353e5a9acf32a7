#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace Engine

// The reward screens' look built as code, in the game's one look: objects placed on the
// 1080x1920 reference canvas, pictures by sprite name, labels in the dark or light text
// colour, pill buttons.
class ShopLayout {
public:
    static constexpr Engine::Color TextDark{0x1E / 255.f, 0x2A / 255.f, 0x38 / 255.f, 1};
    static constexpr Engine::Color Gold{0xFF / 255.f, 0xC9 / 255.f, 0x33 / 255.f, 1};
    static constexpr Engine::Color Gem{0xB4 / 255.f, 0x5C / 255.f, 0xFF / 255.f, 1};

    // An item name's colour on a white card or panel: its grade's colour, but the common
    // grade's white, which would vanish there, in the dark text colour.
    static Engine::Color NameOnCard(const Engine::Color& grade) {
        return grade == Engine::Color::white() ? TextDark : grade;
    }

    // An object of `size` whose centre sits `at` from its parent's centre.
    static Engine::GameObject* Object(Engine::World& world, const char* name,
                                      Engine::GameObject* parent, Engine::Vector2 at,
                                      Engine::Vector2 size);
    // The same, spread over the whole parent.
    static Engine::GameObject* Fill(Engine::World& world, const char* name,
                                    Engine::GameObject* parent);
    static Engine::Image* Picture(Engine::World& world, const char* name,
                                  Engine::GameObject* parent, Engine::Vector2 at,
                                  Engine::Vector2 size, const std::string& sprite);
    static Engine::Text* Label(Engine::World& world, const char* name, Engine::GameObject* parent,
                               Engine::Vector2 at, Engine::Vector2 size, int fontSize,
                               Engine::Color color = TextDark);
    // A pill button with its picture, calling `onClick`; its caption label when asked.
    static Engine::GameObject* Button(Engine::World& world, const char* name,
                                      Engine::GameObject* parent, Engine::Vector2 at,
                                      Engine::Vector2 size, const std::string& sprite,
                                      std::function<void()> onClick,
                                      const std::string& caption = {},
                                      Engine::Text** captionLabel = nullptr);
};
