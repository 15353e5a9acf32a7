#pragma once
#include <memory>

#include "engine/scene/World.h"

// One World's instance of a seam: the default one until another is set.
template <class T>
class SeamSlot {
public:
    static T& Get(Engine::World& world) {
        auto& slot = world.Statics<SeamSlot<T>>();
        if (!slot.seam_) slot.seam_ = std::make_unique<T>();
        return *slot.seam_;
    }
    static void Set(Engine::World& world, std::unique_ptr<T> seam) {
        world.Statics<SeamSlot<T>>().seam_ = std::move(seam);
    }

private:
    std::unique_ptr<T> seam_;
};
