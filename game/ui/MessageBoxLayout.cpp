/*
 * Builds the objects of a message box and offers two helpers for closing a box and setting up its
 * labels. Root comes first, since Attach and Panel look inside what it made; labels and buttons
 * are then placed on the panel. Both Button overloads share one path: the one taking a caption key
 * calls the plain one and adds a ContextComponent to the resulting text.
 */
#include "game/ui/MessageBoxLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/texts/ContextComponent.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/UIPopup.h"

namespace Vantor::UI {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

// Expects an object that already has a RectTransform, as those from CreateUiObject do here; the
// result is used unchecked.
RectTransform* Place(GameObject* g, Vector2 size, Vector2 position) {
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

}  // namespace

GameObject* MessageBoxLayout::Root(Engine::World& world, const char* name, GameObject* parent) {
    GameObject* root = Engine::CreateUiObject(world, name, parent);
    auto* rt = root->GetComponent<RectTransform>();
    // Anchors on the parent's opposite corners with a zero size delta make the root exactly as
    // large as its parent, whatever its size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    root->AddComponent<Engine::Image>()->color = {0, 0, 0, 0.6f};

    GameObject* panel = Engine::CreateUiObject(world, "Panel", root);
    Place(panel, {900, 720}, {0, 0});
    panel->AddComponent<Engine::Image>()->sprite = "popup_panel";
    return root;
}

GameObject* MessageBoxLayout::Panel(GameObject* root) {
    // Found by the name Root gives it, so the two strings must change together.
    return root->Find("Panel");
}

void MessageBoxLayout::Attach(UIPopup& popup, GameObject* root, Vector2 messageAt) {
    GameObject* panel = Panel(root);
    popup.animRectTr = panel->GetComponent<RectTransform>();
    popup.messageText = Label(popup.world(), panel, "Message", messageAt, {820, 380}, 44);
}

Engine::Text* MessageBoxLayout::Label(Engine::World& world, GameObject* parent, const char* name,
                                      Vector2 at, Vector2 size, int fontSize) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    Place(g, size, at);
    auto* text = g->AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = {0.1f, 0.1f, 0.1f, 1};
    // The label covers its whole button, so it must let taps through to the button beneath.
    text->raycastTarget = false;
    return text;
}

RectTransform* MessageBoxLayout::Button(Engine::World& world, GameObject* panel, const char* name,
                                        float x, std::function<void()> onClick,
                                        Engine::Text** caption) {
    GameObject* button = Engine::CreateUiObject(world, name, panel);
    // Two buttons at x = -200 and 200 have centres 400 apart, and a width of 380 leaves a gap of
    // 20 between them.
    RectTransform* rt = Place(button, {380, 130}, {x, ButtonY});
    button->AddComponent<Engine::Image>()->sprite = "popup_button";
    button->AddComponent<Engine::Button>()->onClick.Add(std::move(onClick));
    Engine::Text* text = Label(world, button, "Text", {0, 0}, {380, 130}, 48);
    // Replaces the dark colour Label sets for text on the panel.
    text->color = Engine::Color::white();
    if (caption) *caption = text;
    return rt;
}

RectTransform* MessageBoxLayout::Button(Engine::World& world, GameObject* panel, const char* name,
                                        float x, const std::string& captionKey,
                                        std::function<void()> onClick,
                                        ContextComponent** caption) {
    Engine::Text* text = nullptr;
    RectTransform* rt = Button(world, panel, name, x, std::move(onClick), &text);
    text->text = UIPopup::UIText(captionKey);
    auto* label = text->gameObject().AddComponent<ContextComponent>();
    // The component keeps the key, while the text set above already shows the caption before any
    // Setup runs.
    label->id = captionKey;
    label->text = text;
    if (caption) *caption = label;
    return rt;
}

void AnswerAndHide(UIPopup& box, const std::function<void()>& answer) {
    // Tracks the box across the answer, which may destroy it; `box` itself must not be used after
    // the call.
    Engine::Ref<UIPopup> self(&box);
    // NoticePopup passes its own member as `answer`, so calling it directly could destroy the
    // function while it runs. An empty answer just closes the box.
    if (auto run = answer) run();
    if (self) self->Hide(false);
}

// Leaves the labels as they are when there is no LanguageManager.
void SetupLabels(const std::vector<Engine::Ref<ContextComponent>>& labels) {
    if (auto* lm = LanguageManager::InstanceOrNull())
        for (const auto& c : labels)
            if (c) c->Setup(lm->Language());
}

}  // namespace Vantor::UI
