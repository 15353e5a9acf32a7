/*
 * Makes the basic UI objects that screens are put together from. Node creates an object and sets
 * its rectangle; Picture and Label each add one component to a Node, and Button adds a click
 * handler to a Picture. A change to the pivot or anchoring in Node therefore moves the widgets of
 * all three.
 */
#include "game/ui/HudWidgets.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vantor::UI {

using Engine::GameObject;
using Engine::Vector2;

GameObject* HudWidgets::Node(Engine::World& world, GameObject* parent, const std::string& name,
                             Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    auto* rt = g->GetComponent<Engine::RectTransform>();
    // With both anchors on one point the size delta is the size itself, and the widget keeps it
    // when the parent is resized.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return g;
}

Engine::Image* HudWidgets::Picture(Engine::World& world, GameObject* parent,
                                   const std::string& name, const std::string& sprite,
                                   Vector2 position, Vector2 size, Engine::Color color,
                                   Vector2 anchor) {
    auto* image = Node(world, parent, name, anchor, position, size)->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->color = color;
    // Decoration must not catch touches meant for a button beneath it.
    image->raycastTarget = false;
    return image;
}

Engine::Text* HudWidgets::Label(Engine::World& world, GameObject* parent, const std::string& name,
                                Vector2 position, Vector2 size, int fontSize, Engine::Color color,
                                bool bold) {
    // Labels have no anchor parameter: the position counts from the parent's centre, so {0, 0}
    // centres the text on a disc or pill.
    auto* t = Node(world, parent, name, {0.5f, 0.5f}, position, size)->AddComponent<Engine::Text>();
    t->fontSize = fontSize;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->color = color;
    if (bold) t->fontStyle = Engine::Text::FontStyle::Bold;
    t->raycastTarget = false;
    return t;
}

Engine::Image* HudWidgets::Button(Engine::World& world, GameObject* parent,
                                  const std::string& name, const std::string& sprite,
                                  Vector2 position, Vector2 size, std::function<void()> onClick,
                                  Vector2 anchor) {
    Engine::Image* image = Picture(world, parent, name, sprite, position, size,
                                   Engine::Color::white(), anchor);
    // Picture has just switched this off, and without it the button would receive no clicks.
    image->raycastTarget = true;
    image->gameObject().AddComponent<Engine::Button>()->onClick.Add(std::move(onClick));
    return image;
}

// Matches the exact lower-case id; "t1" has no line of its own and gets its white from the
// fallback.
Engine::Color HudWidgets::GradeColor(const std::string& grade) {
    if (grade == "t2") return {0, 252 / 255.f, 1, 1};
    if (grade == "t3") return {1, 108 / 255.f, 0, 1};
    if (grade == "t4") return {1, 0, 1, 1};
    if (grade == "t5") return {249 / 255.f, 211 / 255.f, 0, 1};
    return Engine::Color::white();
}

}  // namespace Vantor::UI
