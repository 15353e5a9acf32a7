#include "engine/ui/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace Tweens {

namespace {

std::shared_ptr<TweenState> NewState(const Object& owner, const void* target, float duration) {
    auto s = std::make_shared<TweenState>();
    s->target = target;
    s->alive = owner.AliveFlag();
    s->duration = std::max(0.f, duration);
    return s;
}

World& WorldOf(const GameObject& g) {
    return g.world();
}

// A value tweened from its start (read when the tween starts) to `to`.
template <class T, class Get, class SetFn>
Tween Lerp(World& world, const Object& owner, const void* target, float duration, T to, Get get,
           SetFn set) {
    auto s = NewState(owner, target, duration);
    auto from = std::make_shared<T>();
    s->start = [from, get] { *from = get(); };
    s->apply = [from, to, set](float, float e) { set(*from + (to - *from) * e); };
    return TweenSystem::Of(world).Add(std::move(s));
}

}  // namespace

Tween AnchorPosX(RectTransform& rt, float to, float duration) {
    RectTransform* p = &rt;
    return Lerp<float>(
        rt.world(), rt, &rt, duration, to, [p] { return p->anchoredPosition().x; },
        [p](float v) { p->SetAnchoredPositionX(v); });
}

Tween AnchorPosY(RectTransform& rt, float to, float duration) {
    RectTransform* p = &rt;
    return Lerp<float>(
        rt.world(), rt, &rt, duration, to, [p] { return p->anchoredPosition().y; },
        [p](float v) { p->SetAnchoredPositionY(v); });
}

Tween AnchorPos(RectTransform& rt, Vector2 to, float duration) {
    RectTransform* p = &rt;
    return Lerp<Vector2>(
        rt.world(), rt, &rt, duration, to, [p] { return p->anchoredPosition(); },
        [p](Vector2 v) { p->SetAnchoredPosition(v); });
}

Tween MoveX(Transform& t, float to, float duration) {
    Transform* p = &t;
    GameObject& g = t.gameObject();
    return Lerp<float>(
        WorldOf(g), g, &g, duration, to, [p] { return p->position().x; },
        [p](float v) {
            Vector3 pos = p->position();
            pos.x = v;
            p->SetPosition(pos);
        });
}

Tween Move(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    GameObject& g = t.gameObject();
    return Lerp<Vector3>(
        WorldOf(g), g, &g, duration, to, [p] { return p->position(); },
        [p](Vector3 v) { p->SetPosition(v); });
}

Tween Scale(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    GameObject& g = t.gameObject();
    return Lerp<Vector3>(
        WorldOf(g), g, &g, duration, to, [p] { return p->localScale(); },
        [p](Vector3 v) { p->SetLocalScale(v); });
}

Tween Scale(Transform& t, float to, float duration) {
    return Scale(t, Vector3{to, to, to}, duration);
}

Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    GameObject& g = t.gameObject();
    Transform* p = &t;
    auto s = NewState(g, &g, duration);
    elasticity = Mathf::Clamp01(elasticity);
    // Segments of equal length between swings: out, back, out... then home.
    int segments =
        std::max(2, static_cast<int>(static_cast<float>(std::max(0, vibrato)) * s->duration));
    std::vector<float> points(static_cast<size_t>(segments) + 1, 0.f);
    for (int k = 1; k < segments; ++k) {
        float magnitude = 1.f - static_cast<float>(k - 1) / static_cast<float>(segments - 1);
        bool back = (k % 2) == 0;
        points[static_cast<size_t>(k)] = back ? -magnitude * elasticity : magnitude;
    }
    auto origin = std::make_shared<Vector3>();
    s->start = [origin, p] { *origin = p->localScale(); };
    s->apply = [origin, p, punch, points, segments](float raw, float) {
        if (raw >= 1.f) {
            p->SetLocalScale(*origin);  // home exactly
            return;
        }
        float x = raw * static_cast<float>(segments);
        int i = std::min(segments - 1, static_cast<int>(x));
        float f = x - static_cast<float>(i);
        float w = points[static_cast<size_t>(i)] +
                  (points[static_cast<size_t>(i) + 1] - points[static_cast<size_t>(i)]) * f;
        p->SetLocalScale(*origin + punch * w);
    };
    return TweenSystem::Of(g.world()).Add(std::move(s));
}

Tween Color(Graphic& gr, Engine::Color to, float duration) {
    Graphic* p = &gr;
    return Lerp<Engine::Color>(
        gr.world(), gr, &gr, duration, to, [p] { return p->color; },
        [p](Engine::Color c) { p->color = c; });
}

Tween Fade(Graphic& gr, float alpha, float duration) {
    Graphic* p = &gr;
    return Lerp<float>(
        gr.world(), gr, &gr, duration, alpha, [p] { return p->color.a; },
        [p](float a) { p->color.a = a; });
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* p = &group;
    return Lerp<float>(
        group.world(), group, &group, duration, alpha, [p] { return p->alpha(); },
        [p](float a) { p->SetAlpha(a); });
}

Tween FillAmount(Image& image, float to, float duration) {
    Image* p = &image;
    return Lerp<float>(
        image.world(), image, &image, duration, Mathf::Clamp01(to), [p] { return p->fillAmount(); },
        [p](float v) { p->SetFillAmount(v); });
}

Tween Float(Component& owner, float from, float to, float duration,
            std::function<void(float)> setter) {
    auto s = NewState(owner, &owner, duration);
    s->apply = [from, to, setter = std::move(setter)](float, float e) {
        if (setter) setter(from + (to - from) * e);
    };
    return TweenSystem::Of(owner.world()).Add(std::move(s));
}

int Kill(GameObject& target, bool complete) {
    return TweenSystem::Of(target.world()).Kill(&target, complete);
}

int Kill(Component& target, bool complete) {
    return TweenSystem::Of(target.world()).Kill(&target, complete);
}

}  // namespace Tweens
}  // namespace Engine
