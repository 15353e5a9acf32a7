/*
 * Makes a tab that slides in from the screen's edge whenever its object is shown. Build creates
 * the object with picture, click handler and label, adds the sliding component and leaves the tab
 * hidden. Activating the object starts the tween towards the end position, and hiding it puts the
 * rect back at the start, ready for the next slide.
 */
#include "game/shop/MegaDealButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/shop/ShopLayout.h"
#include "game/texts/ContextComponent.h"
#include "game/ui/LabelFit.h"
#include "game/ui/UIPopup.h"

namespace {

constexpr Engine::Vector2 kTabSize{220, 120};
// The part of the tab that stays beyond the screen's edge.
constexpr float kHiddenPart = 62;

}  // namespace

Engine::GameObject* MegaDealButton::Build(Engine::World& world, Engine::GameObject* parent,
                                          Engine::Vector2 start, Engine::Vector2 end,
                                          std::function<void()> onClick) {
    Engine::GameObject* tab = ShopLayout::Object(world, "MegaDealButton", parent, start, kTabSize);
    tab->AddComponent<Engine::Image>()->sprite = "btn_megadeal";
    tab->AddComponent<Engine::Button>()->onClick.Add(std::move(onClick));
    // The label is centred on the visible part: with 62 of 220 hidden on the left, the centre
    // moves right by 31 and the width is 220 - 62 - 12 = 146.
    Engine::Text* label = ShopLayout::Label(world, "Text", tab, {kHiddenPart / 2, 4},
                                            {kTabSize.x - kHiddenPart - 12, kTabSize.y - 16}, 32,
                                            Engine::Color::white());
    label->fontStyle = Engine::Text::FontStyle::Bold;
    label->text = Vantor::UI::UIPopup::UIText("MEGADEAL");
    int labelSize = 0;
    Vantor::UI::LabelFit::OneLine(*label, labelSize);
    auto* context = label->gameObject().AddComponent<ContextComponent>();
    context->id = "MEGADEAL";
    context->text = label;
    // `rect` is filled in only after the component exists, so the methods below check it for null.
    auto* slide = tab->AddComponent<MegaDealButton>();
    slide->rect = tab->GetComponent<Engine::RectTransform>();
    slide->startPos = start;
    slide->endPos = end;
    tab->SetActive(false);
    return tab;
}

void MegaDealButton::Awake() {
    Reset();
}

void MegaDealButton::OnEnable() {
    if (rect) Engine::Tweens::AnchorPos(*rect, endPos, SlideSeconds);
}

void MegaDealButton::OnDisable() {
    Reset();
}

// The tween is stopped before the position is set. A slide still running would otherwise go on
// moving the tab away from its start.
void MegaDealButton::Reset() {
    if (!rect) return;
    Engine::Tweens::Kill(*rect);
    rect->transform().SetLocalPosition({startPos.x, startPos.y, 0});
}
