#include "engine/ui/UiAnimationBindings.h"

#include "engine/render/AnimationBindings.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace UiAnimationBindings {

void Register(World& world) {
    AnimationBindings& b = AnimationBindings::Of(world);
    if (b.Find("CanvasGroup.alpha")) return;
    b.Register("CanvasGroup.alpha", [](GameObject& g, float v) {
        if (auto* c = g.GetComponent<CanvasGroup>()) c->SetAlpha(v);
    });
    auto channel = [](float Color::*field) {
        return [field](GameObject& g, float v) {
            if (auto* gr = g.GetComponent<Graphic>()) gr->color.*field = v;
        };
    };
    b.Register("Graphic.color.r", channel(&Color::r));
    b.Register("Graphic.color.g", channel(&Color::g));
    b.Register("Graphic.color.b", channel(&Color::b));
    b.Register("Graphic.color.a", channel(&Color::a));
    b.Register("Image.fillAmount", [](GameObject& g, float v) {
        if (auto* i = g.GetComponent<Image>()) i->SetFillAmount(v);
    });
    b.Register("RectTransform.anchoredPosition.x", [](GameObject& g, float v) {
        if (auto* r = g.GetComponent<RectTransform>()) r->SetAnchoredPositionX(v);
    });
    b.Register("RectTransform.anchoredPosition.y", [](GameObject& g, float v) {
        if (auto* r = g.GetComponent<RectTransform>()) r->SetAnchoredPositionY(v);
    });
    b.Register("RectTransform.sizeDelta.x", [](GameObject& g, float v) {
        if (auto* r = g.GetComponent<RectTransform>()) r->SetSizeDelta({v, r->sizeDelta().y});
    });
    b.Register("RectTransform.sizeDelta.y", [](GameObject& g, float v) {
        if (auto* r = g.GetComponent<RectTransform>()) r->SetSizeDelta({r->sizeDelta().x, v});
    });
}

}  // namespace UiAnimationBindings
}  // namespace Engine
