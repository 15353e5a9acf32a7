#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// One key of a property track: a value at a time in seconds, joined linearly
// to the next.
struct Keyframe {
    float time = 0;
    float value = 0;
};

// A float property animated over time on the animated object or a descendant
// (`path` as for GameObject::Find, empty for the object itself). Properties
// the engine knows: "localPosition.x|y|z", "localScale.x|y|z",
// "localEulerAngles.x|y|z" and "active" (on when the value is above 0.5); other
// names go to the World's AnimationBindings.
struct PropertyTrack {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;  // in time order
    float Sample(float time) const;
};

// A call an animation makes at a point of its clip, delivered to the
// components of the animated object that receive animation events.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

// Animation data: tracks and events over `length` seconds.
struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<PropertyTrack> tracks;
    std::vector<AnimationEvent> events;  // any order; delivered in time order

    // Writes every track's value at `time` (seconds into the clip) to `root`.
    void SampleInto(GameObject& root, float time) const;
};

// Receives the events of the Animator or Animation on the same object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

}  // namespace Engine
