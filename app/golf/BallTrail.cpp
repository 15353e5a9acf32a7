#include "app/golf/BallTrail.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"

void BallTrail::Awake() {
    auto* l = GetComponent<Engine::LineRenderer>();
    if (!l) {
        l = gameObject().AddComponent<Engine::LineRenderer>();
        l->startColor = Engine::Color{1, 1, 1, 0.15f};
        l->endColor = Engine::Color{1, 1, 1, 0.9f};
        l->startWidth = l->endWidth = 0.12f;
    }
    line = l;
}

void BallTrail::Restart() {
    started = false;
    if (auto* l = line.Get()) l->SetPositionCount(0);
}

void BallTrail::FixedUpdate() {
    auto* l = line.Get();
    if (!l) return;
    Engine::Vector3 p = transform().position();
    if (!started) {
        started = true;
        last = p;
        return;
    }
    if (Engine::Vector3::Distance(p, last) < spacing || l->positionCount() >= maxPoints) return;
    if (l->positionCount() == 0) {
        l->SetPositionCount(1);
        l->SetPosition(0, last);
    }
    l->SetPositionCount(l->positionCount() + 1);
    l->SetPosition(l->positionCount() - 1, p);
    last = p;
}
