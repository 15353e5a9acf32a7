/*
 * Reads and writes one path in the Setting that the given world hands out, so both calls need the
 * same world.
 */
#include "game/core/ContentRoot.h"

#include "engine/scene/World.h"

namespace {
struct Setting {
    std::filesystem::path root = "content";
};
}  // namespace

std::filesystem::path ContentRoot::Get(Engine::World& world) {
    return world.Statics<Setting>().root;
}

void ContentRoot::Set(Engine::World& world, std::filesystem::path root) {
    world.Statics<Setting>().root = std::move(root);
}
