#pragma once
#include <memory>
#include <string>

#include "engine/scene/World.h"

namespace Services {

// How a layer reaches a service, or a lower game folder reaches a higher one: through an
// interface T of its own, whose implementation registers itself in the World. Until one
// does, the World answers with T's stand-in: T::MakeDefault(world) when T has one (a service's
// desktop stand-in), else T itself, whose answers say "not available" and which writes
// T::NotAvailable to the log once, when it is first asked.
//
//   class MatchConnection : public Services::Registered<MatchConnection> { ... };
//   MatchConnection::Of(world()).GameType();
template <class T>
class Registered {
public:
    // The registered implementation, else the stand-in.
    static T& Of(Engine::World& world) {
        Slot& slot = world.Statics<Slot>();
        if (slot.current) return *slot.current;
        if (!slot.standIn) {
            if constexpr (requires { T::MakeDefault(world); }) {
                slot.standIn = T::MakeDefault(world);
            } else {
                slot.standIn = std::make_unique<T>();
                world.log.Info(std::string(T::NotAvailable));
            }
        }
        return *slot.standIn;
    }
    // A real implementation that outlives its registration: it unregisters before it goes.
    static void Register(Engine::World& world, T& implementation) {
        world.Statics<Slot>().current = &implementation;
    }
    static void Unregister(Engine::World& world, T& implementation) {
        Slot& slot = world.Statics<Slot>();
        if (slot.current != &implementation) return;
        slot.current = nullptr;
        slot.owned.reset();
    }
    // An implementation the World keeps (a test recorder, an app's stand-in); none goes
    // back to the stand-in.
    static void Install(Engine::World& world, std::unique_ptr<T> implementation) {
        Slot& slot = world.Statics<Slot>();
        slot.owned = std::move(implementation);
        slot.current = slot.owned.get();
    }

protected:
    Registered() = default;
    ~Registered() = default;

private:
    struct Slot {
        T* current = nullptr;
        std::unique_ptr<T> owned;
        std::unique_ptr<T> standIn;
    };
};

}  // namespace Services
