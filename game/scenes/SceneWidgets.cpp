/*
 * Builds the basic UI objects that scenes are put together from and returns each one, so the
 * caller can go on to wire or restyle it. Nothing is kept here between calls: all state lives in
 * the World passed in. Order matters only for the label group, which has to be made after the
 * labels it should hold.
 */
#include "game/scenes/SceneWidgets.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/texts/ContextComponent.h"
#include "game/texts/ContextGroup.h"

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace Vantor {

RectTransform* SceneWidgets::Place(GameObject* g, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 position, Vector2 size) {
    // The object must already have a RectTransform, as those made by CreateUiObject do; the result
    // is used unchecked.
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot({0.5f, 0.5f});
    // The size delta adds to the span between the anchors. With equal anchors it is the whole
    // size; with anchors {0, 0} to {1, 1}, as Label passes, a zero delta fills the parent exactly.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Engine::Image* SceneWidgets::Panel(Engine::World& world, GameObject* parent,
                                   const std::string& name, const std::string& sprite,
                                   Color color) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    auto* image = g->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Engine::Text* SceneWidgets::Label(Engine::World& world, GameObject* parent,
                                  const std::string& name, const std::string& text, int size) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    Place(g, {0, 0}, {1, 1}, {}, {});
    auto* t = g->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->color = Color::white();
    t->raycastTarget = false;
    return t;
}

GameObject* SceneWidgets::Canvas(Engine::World& world, const std::string& name, int order) {
    GameObject* g = Engine::CreateUiObject(world, name);
    g->AddComponent<Engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    g->AddComponent<Engine::Canvas>()->sortingOrder = order;
    g->AddComponent<Engine::GraphicRaycaster>();
    return g;
}

ContextGroup* SceneWidgets::LabelGroup(Engine::World& world, bool isMain) {
    Engine::GameObject* labels = world.CreateGameObject("ContextGroup");
    labels->tag = "ContextGroup";
    auto* group = labels->AddComponent<ContextGroup>();
    group->isMain = isMain;
    // Takes a snapshot: a keyed label created after this call is not in the group.
    for (ContextComponent* c : world.FindObjectsOfType<ContextComponent>(true))
        group->contextCompList.emplace_back(c);
    return group;
}

}  // namespace Vantor
