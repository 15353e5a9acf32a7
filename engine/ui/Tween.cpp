#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"

namespace Engine {

TweenSystem& TweenSystem::Of(World& world) {
    return world.GetSystem<TweenSystem>();
}

float EaseValue(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * Mathf::PI / 2);
        case Ease::OutSine:
            return std::sin(t * Mathf::PI / 2);
        case Ease::InOutSine:
            return -(std::cos(Mathf::PI * t) - 1) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    }
    return t;
}

void TweenState::Finish() {
    if (done) return;
    if (!started) {
        started = true;
        if (start) start();
    }
    if (apply) apply(1.f, EaseValue(ease, 1.f));
    done = true;
    if (onComplete) {
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        fn();
    }
}

void TweenState::Advance(float dt) {
    if (done) return;
    if (!TargetAlive()) {
        done = true;
        return;
    }
    if (delay > 0) {
        delay -= dt;
        if (delay > 0) return;
        dt = -delay;
        delay = 0;
    }
    if (!started) {
        started = true;
        if (start) start();
    }
    elapsed += dt;
    if (elapsed >= duration) {
        elapsed = duration;
        Finish();
        return;
    }
    float raw = duration > 0 ? elapsed / duration : 1.f;
    if (apply) apply(raw, EaseValue(ease, raw));
}

Tween& Tween::SetEase(Ease ease) {
    if (s_) s_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (s_ && !s_->started) s_->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (s_) s_->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}
void Tween::Kill(bool complete) {
    if (!s_ || s_->done) return;
    if (complete && s_->TargetAlive())
        s_->Finish();
    else
        s_->done = true;
}
void Tween::Complete() {
    Kill(true);
}
bool Tween::IsActive() const {
    return s_ && !s_->done;
}
float Tween::Elapsed() const {
    return s_ ? s_->elapsed : 0.f;
}

Tween TweenSystem::Add(std::shared_ptr<TweenState> state) {
    tweens_.push_back(state);
    return Tween(std::move(state));
}

void TweenSystem::Frame(float deltaTime) {
    // Tweens made by completion callbacks start stepping next frame.
    auto running = tweens_;
    for (auto& t : running) {
        float dt = t->ignoreTimeScale ? world_.time.unscaledDeltaTime : deltaTime;
        t->Advance(dt);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->done; });
}

int TweenSystem::Kill(const void* target, bool complete) {
    int n = 0;
    auto running = tweens_;
    for (auto& t : running) {
        if (t->done || t->target != target) continue;
        ++n;
        if (complete && t->TargetAlive())
            t->Finish();
        else
            t->done = true;
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->done; });
    return n;
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

}  // namespace Engine
