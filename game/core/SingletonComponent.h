#pragma once
#include "engine/core/Event.h"
#include "engine/core/TypeName.h"
#include "engine/scene/World.h"

// Base of the managers that exist once: the first instance to be created or
// looked up wins, a later duplicate removes its whole scene object at the end
// of the frame, and a missing one is created on first use. The registration
// is kept per World (per device).
template <class T>
class SingletonComponent : public Engine::Component {
public:
    // The registered instance, found in the loaded scenes or created.
    static T* Instance() {
        Engine::World& world = Engine::World::Current();
        State& state = world.Statics<State>();
        if (T* t = state.instance.Get()) return t;
        if (T* found = world.FindObjectOfType<T>()) {
            state.instance = found;
            return found;
        }
        Engine::GameObject* g = world.CreateGameObject(Engine::SimpleTypeName(typeid(T)));
        T* created = g->AddComponent<T>();
        state.instance = created;
        return created;
    }
    // The instance if one is registered and alive, without creating one.
    static T* InstanceOrNull() {
        Engine::World* world = Engine::World::CurrentOrNull();
        return world ? world->Statics<State>().instance.Get() : nullptr;
    }
    // Raised when an instance registers itself in its creation step.
    static Engine::Event<>& InstanceSet() {
        return Engine::World::Current().Statics<State>().instanceSet;
    }

    void Awake() override {
        State& state = world().template Statics<State>();
        T* self = static_cast<T*>(this);
        T* registered = state.instance.Get();
        if (!registered) {
            state.instance = self;
            if (!state.instanceSet.Empty()) state.instanceSet.Invoke();
        } else if (registered != self) {
            isInstance = true;
            world().Destroy(&gameObject());
        }
    }

protected:
    // True on a duplicate that is about to be removed.
    bool isInstance = false;

private:
    struct State {
        Engine::Ref<T> instance;
        Engine::Event<> instanceSet;
    };
};
