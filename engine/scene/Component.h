#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFields.h"

namespace Engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// Base of everything attached to a scene object. The World calls the
// lifecycle callbacks: the creation step (Awake) inside AddComponent, or when
// the object first becomes active; OnEnable; Start before the first Update or
// FixedUpdate; Update, FixedUpdate and LateUpdate while enabled and active;
// OnDisable; OnDestroy at the end of the frame in which it was destroyed.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    // On an object yet (a copy being made for Instantiate is not).
    bool attached() const { return gameObject_ != nullptr; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines run until they end, are stopped, or the object is deactivated
    // or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRunning(RoutineHandle handle) const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions do nothing and tell the World that this component
    // needs no such call again, so the World stops making it: an override must
    // not call Component's own version.
    virtual void Update() { NoMoreCalls(kUpdateCall); }
    virtual void FixedUpdate() { NoMoreCalls(kFixedUpdateCall); }
    virtual void LateUpdate() { NoMoreCalls(kLateUpdateCall); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // A copy for Instantiate; components that cannot be copied return null.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

private:
    friend class GameObject;
    friend class World;
    // The per-frame calls, each with its own list in the World.
    enum Call { kUpdateCall, kFixedUpdateCall, kLateUpdateCall, kCalls };
    void NoMoreCalls(Call call) { noCalls_ |= static_cast<unsigned char>(1u << call); }
    bool Wants(Call call) const { return !(noCalls_ & (1u << call)); }
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and the World calls it each frame
    int liveIndex_ = -1;
    unsigned char noCalls_ = 0;  // the calls whose base version ran
    int callIndex_[kCalls] = {-1, -1, -1};
};

// Gives a copyable component its Clone for Instantiate: a new component that
// takes over the fields Derived lists in kSceneFields (see SceneFields.h), or
// else a copy by Derived's copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        if constexpr (OwnsSceneFields<Derived>) {
            const auto& original = static_cast<const Derived&>(*this);
            auto copy = std::make_unique<Derived>();
            copy->SetEnabled(original.enabled());
            CopySceneFields(*copy, original);
            return copy;
        } else if constexpr (std::is_copy_constructible_v<Derived>)
            return std::make_unique<Derived>(static_cast<const Derived&>(*this));
        else
            return nullptr;
    }
};

}  // namespace Engine

#include "engine/scene/GameObject.h"
