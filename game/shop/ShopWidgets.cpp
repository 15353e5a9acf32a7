/*
 * Builds the panels, labels, pictures and buttons of the reward and social screens in code. The
 * builders create a child object, size it through Place and then add its components; Button puts a
 * Label inside itself, and ListPopup assembles a whole panel from the others. Rebind works later,
 * on objects that already exist, and reaches them through Find.
 */
#include "game/shop/ShopWidgets.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using Engine::GameObject;
using Engine::Vector2;

Engine::RectTransform* ShopWidgets::Place(GameObject* g, Vector2 position, Vector2 size) {
    // The component is used untested, so `g` must already carry a RectTransform, as the objects
    // from CreateUiObject do here.
    auto* rt = g->GetComponent<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Engine::Image* ShopWidgets::Picture(Engine::World& world, GameObject* parent,
                                    const std::string& name, const std::string& sprite,
                                    Vector2 position, Vector2 size) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    Place(g, position, size);
    auto* image = g->AddComponent<Engine::Image>();
    image->sprite = sprite;
    // A picture takes no raycasts, so one laid over a button does not swallow its presses.
    image->raycastTarget = false;
    return image;
}

Engine::Text* ShopWidgets::Label(Engine::World& world, GameObject* parent, const std::string& name,
                                 const std::string& text, Vector2 position, Vector2 size,
                                 int fontSize) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    Place(g, position, size);
    auto* label = g->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = Engine::TextAnchor::MiddleCenter;
    label->color = TextDark;
    label->raycastTarget = false;
    return label;
}

GameObject* ShopWidgets::Button(Engine::World& world, GameObject* parent, const std::string& name,
                                const std::string& sprite, const std::string& caption,
                                Vector2 position, Vector2 size, std::function<void()> onClick) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    Place(g, position, size);
    g->AddComponent<Engine::Image>()->sprite = sprite;
    g->AddComponent<Engine::Button>()->onClick.Add(std::move(onClick));
    // The caption covers the whole button, but Label turns its raycasts off, so the press still
    // lands on the button's own image.
    Engine::Text* text = Label(world, g, "Text", caption, {0, 0}, size, 44);
    text->color = Engine::Color::white();
    return g;
}

void ShopWidgets::Rebind(const GameObject& root, const char* path, std::function<void()> onClick) {
    if (auto* button = Find<Engine::Button>(root, path)) {
        // Without the Clear the earlier handler would stay and one press would run both. A path
        // that finds no button changes nothing.
        button->onClick.Clear();
        button->onClick.Add(std::move(onClick));
    }
}

ShopWidgets::ListPanel ShopWidgets::ListPopup(Engine::World& world, GameObject* root,
                                              GameObject* panel, const std::string& title,
                                              Vector2 listAt, Vector2 listSize,
                                              std::function<void()> onClose) {
    Place(panel, {0, 0}, {1000, 1500});
    Label(world, panel, "Title", title, {0, 660}, {800, 110}, 64);
    Button(world, panel, "Close", "btn_close", "", {430, 660}, {120, 120}, std::move(onClose));
    // A scroll view whose content holds the recycled cells.
    Engine::Image* view = Picture(world, panel, "List", "panel_dark", listAt, listSize);
    view->color = {1, 1, 1, 0.15f};
    // Picture switched raycasts off; the view needs them back so that a drag starting between the
    // cells still scrolls.
    view->raycastTarget = true;
    auto* scroll = view->gameObject().AddComponent<Engine::ScrollRect>();
    GameObject* content = Engine::CreateUiObject(world, "Content", &view->gameObject());
    scroll->content = content->GetComponent<Engine::RectTransform>();
    ListPanel out;
    out.list = view->gameObject().AddComponent<Engine::RecycledList>();
    out.list->spacing = 8;
    out.templates = Engine::CreateUiObject(world, "Templates", root);
    // An inactive parent keeps the templates below it out of the scene's display whatever their
    // own active flag says.
    out.templates->SetActive(false);
    return out;
}
