#pragma once
#include <string>

#include "engine/scene/World.h"
#include "game/core/ContentRoot.h"
#include "tests/common/SourceTree.h"

// A device whose content root is the source tree's content folder.
struct CoreTestWorld {
    explicit CoreTestWorld(Engine::World::Options options = {}) : world(std::move(options)) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        ContentRoot::Set(world, SourceContent());
    }
    Engine::World world;
    Engine::World::Scope scope{world};
    // Frames on the virtual clock, one physics step each.
    void Frames(int n) { world.RunFrames(n, world.time.fixedDeltaTime); }
};
