#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/WorldSystem.h"

namespace Engine {

class World;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack
};
// The eased fraction for a linear fraction t in 0..1.
float EaseValue(Ease ease, float t);

struct TweenState;

// A handle to a running tween. Tweens run on the World's clock (scaled time
// unless SetUpdate(true)), after the components' Update, until they complete,
// are killed, or the object they move is destroyed. The start value is taken
// when the tween starts (after its delay). Easing is linear unless set.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnComplete(std::function<void()> fn);

    // Stops it where it is; with `complete`, jumps to the end value first and runs
    // the completion callback.
    void Kill(bool complete = false);
    // Jumps to the end value, runs the completion callback and ends.
    void Complete();
    bool IsActive() const;  // neither completed nor killed
    float Elapsed() const;  // seconds since it started, delay excluded
    explicit operator bool() const { return IsActive(); }

private:
    std::shared_ptr<TweenState> s_;
};

struct TweenState {
    const void* target = nullptr;  // what Kill(target) matches
    std::shared_ptr<bool> alive;   // the moved object's life
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    bool started = false;
    bool done = false;
    std::function<void()> start;  // takes the start value
    std::function<void(float raw, float eased)> apply;
    std::function<void()> onComplete;

    bool TargetAlive() const { return !alive || *alive; }
    void Finish();
    void Advance(float dt);
};

// The tweens of one World.
class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world) : world_(world) {}
    static TweenSystem& Of(World& world);

    void Frame(float deltaTime) override;
    Tween Add(std::shared_ptr<TweenState> state);
    // Kills every tween of a target; returns how many.
    int Kill(const void* target, bool complete = false);
    int ActiveCount() const;

private:
    World& world_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace Engine
