/*
 * Assembles the reward screens' objects in layers: Object places an empty one, Picture and Label
 * add a component to it, and Button combines these into something that can be tapped. The scene
 * objects are returned as raw pointers for the caller to adjust.
 */
#include "game/shop/ShopLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Engine::GameObject;
using Engine::Vector2;

GameObject* ShopLayout::Object(Engine::World& world, const char* name, GameObject* parent,
                               Vector2 at, Vector2 size) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    auto* rt = g->GetComponent<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return g;
}

GameObject* ShopLayout::Fill(Engine::World& world, const char* name, GameObject* parent) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    auto* rt = g->GetComponent<Engine::RectTransform>();
    // The anchors sit on the parent's corners, and a size delta is measured against the anchored
    // area. Zero therefore means exactly the parent's size, and the object follows when the parent
    // is resized.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return g;
}

Engine::Image* ShopLayout::Picture(Engine::World& world, const char* name, GameObject* parent,
                                   Vector2 at, Vector2 size, const std::string& sprite) {
    auto* image = Object(world, name, parent, at, size)->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    // The sprite keeps its proportions inside the box, so a square picture in a 200 by 100 box is
    // drawn 100 by 100.
    image->preserveAspect = true;
    return image;
}

Engine::Text* ShopLayout::Label(Engine::World& world, const char* name, GameObject* parent,
                                Vector2 at, Vector2 size, int fontSize, Engine::Color color) {
    auto* text = Object(world, name, parent, at, size)->AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    return text;
}

GameObject* ShopLayout::Button(Engine::World& world, const char* name, GameObject* parent,
                               Vector2 at, Vector2 size, const std::string& sprite,
                               std::function<void()> onClick, const std::string& caption,
                               Engine::Text** captionLabel) {
    GameObject* g = Object(world, name, parent, at, size);
    // Unlike in Picture, the raycast setting is left alone here, because this image is what
    // receives the button's taps.
    g->AddComponent<Engine::Image>()->sprite = sprite;
    g->AddComponent<Engine::Button>()->onClick.Add(std::move(onClick));
    // The caption covers the whole button, and since Label turns raycasts off it does not take the
    // tap from the image beneath.
    Engine::Text* text = Label(world, "Text", g, {0, 0}, size, 40, Engine::Color::white());
    text->fontStyle = Engine::Text::FontStyle::Bold;
    text->text = caption;
    // Handing out the label lets the caller change the caption later; null means it is not wanted.
    if (captionLabel) *captionLabel = text;
    return g;
}
