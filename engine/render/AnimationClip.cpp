/*
 * Evaluates the tracks of a clip at one moment and writes the results to the root object or its
 * descendants. A property name is tried against the built-in ones first and then against the
 * World's registered setters; a name unknown to both has no effect.
 */
#include "engine/render/AnimationClip.h"

#include "engine/render/AnimationBindings.h"
#include "engine/scene/World.h"

namespace Engine {

AnimationBindings& AnimationBindings::Of(World& world) {
    return world.Statics<AnimationBindings>();
}

// Holds the first value before the first key and the last value after the last one. The search
// takes the first key at or after t, so keys must be in time order. With keys (0 s, 0) and (2 s,
// 10), t = 0.5 gives 0 + 10 x 0.5 / 2 = 2.5.
float PropertyTrack::Sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

namespace {
bool SetBuiltIn(GameObject& g, const std::string& property, float v) {
    Transform& t = g.transform();
    // Matches the prefix, a dot and one axis letter, then replaces just that component of the
    // current vector. Separate x, y and z tracks therefore combine instead of resetting each
    // other.
    auto axis = [&](const char* prefix, Vector3 current, auto set) {
        std::string p(prefix);
        if (property.size() != p.size() + 2 || property.compare(0, p.size(), p) != 0 ||
            property[p.size()] != '.')
            return false;
        char c = property.back();
        if (c == 'x')
            current.x = v;
        else if (c == 'y')
            current.y = v;
        else if (c == 'z')
            current.z = v;
        else
            return false;
        set(current);
        return true;
    };
    if (axis("localPosition", t.localPosition(), [&](Vector3 p) { t.SetLocalPosition(p); }))
        return true;
    if (axis("localScale", t.localScale(), [&](Vector3 s) { t.SetLocalScale(s); })) return true;
    if (axis("localEulerAngles", t.localEulerAngles(),
             [&](Vector3 e) { t.SetLocalEulerAngles(e); }))
        return true;
    if (property == "active") {
        bool on = v > 0.5f;
        // Sampling repeats while a clip plays, so SetActive is called just when the state differs.
        if (g.activeSelf() != on) g.SetActive(on);
        return true;
    }
    return false;
}
}  // namespace

void AnimationClip::SampleInto(GameObject& root, float time) const {
    for (const PropertyTrack& track : tracks) {
        GameObject* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;  // a missing part of the model is skipped
        float v = track.Sample(time);
        if (SetBuiltIn(*target, track.property, v)) continue;
        if (auto* setter = AnimationBindings::Of(root.world()).Find(track.property))
            (*setter)(*target, v);
    }
}

}  // namespace Engine
