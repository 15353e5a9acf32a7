/*
 * Keeps a line of recent positions behind a moving object. Each fixed step first drops the points
 * that have grown too old, then adds one if the object has moved far enough. The line's points and
 * `times` match index for index, so a change to one needs the same change to the other.
 */
#include "app/golf/BallTrail.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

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
    times.clear();
    if (auto* l = line.Get()) l->SetPositionCount(0);
}

void BallTrail::Append(Engine::Vector3 p, double time) {
    auto* l = line.Get();
    l->SetPositionCount(l->positionCount() + 1);
    l->SetPosition(l->positionCount() - 1, p);
    times.push_back(time);
}

void BallTrail::FixedUpdate() {
    auto* l = line.Get();
    if (!l) return;
    const double now = world().time.fixedTime;
    // The tail fades: points older than the fade time leave from the start.
    size_t old = 0;
    while (old < times.size() && now - times[old] > fadeSeconds) ++old;
    if (old > 0) {
        const int keep = l->positionCount() - static_cast<int>(old);
        // Copying forwards is sound because the source lies ahead: with two old points, 2 goes to
        // 0, then 3 to 1.
        for (int i = 0; i < keep; ++i) l->SetPosition(i, l->GetPosition(i + static_cast<int>(old)));
        // A single point draws no line, so it goes too, along with its time below.
        l->SetPositionCount(keep < 2 ? 0 : keep);
        times.erase(times.begin(), times.begin() + static_cast<long>(old));
        if (keep < 2) times.clear();
    }
    Engine::Vector3 p = transform().position();
    if (!started) {
        started = true;
        last = p;
        return;
    }
    if (Engine::Vector3::Distance(p, last) < spacing || l->positionCount() >= maxPoints) return;
    // An empty line first gets the last recorded position, so that it starts with a whole segment.
    if (l->positionCount() == 0) Append(last, now);
    Append(p, now);
    last = p;
}
