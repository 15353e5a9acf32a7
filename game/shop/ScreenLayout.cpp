/*
 * Builds plain UI objects in code, with Label and Picture both starting from Box and adding one
 * component to it. The caller gets a raw pointer to the new object or component and can adjust it
 * further.
 */
#include "game/shop/ScreenLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

Engine::GameObject* ScreenLayout::Box(Engine::World& world, Engine::GameObject* parent,
                                      const char* name, Engine::Vector2 at, Engine::Vector2 size) {
    Engine::GameObject* g = Engine::CreateUiObject(world, name, parent);
    auto* rt = g->GetComponent<Engine::RectTransform>();
    // The position is the anchored one, so it counts from the anchors that CreateUiObject gave the
    // object.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return g;
}

Engine::Text* ScreenLayout::Label(Engine::World& world, Engine::GameObject* parent,
                                  const char* name, Engine::Vector2 at, Engine::Vector2 size,
                                  int fontSize, Engine::TextAnchor anchor, Engine::Color color) {
    auto* t = Box(world, parent, name, at, size)->AddComponent<Engine::Text>();
    t->fontSize = fontSize;
    t->alignment = anchor;
    t->color = color;
    // With raycasts off, a tap on the text goes through to whatever lies behind it.
    t->raycastTarget = false;
    return t;
}

Engine::Image* ScreenLayout::Picture(Engine::World& world, Engine::GameObject* parent,
                                     const char* name, Engine::Vector2 at, Engine::Vector2 size,
                                     const char* sprite) {
    auto* image = Box(world, parent, name, at, size)->AddComponent<Engine::Image>();
    // The sprite is assigned by name, and the box keeps the given size whatever the picture's
    // proportions.
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}
