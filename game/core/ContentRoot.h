#pragma once
#include <filesystem>

namespace Engine {
class World;
}

// Where the game's content folder is on this device: "content" beside the
// working directory unless the app (or a test) sets it.
class ContentRoot {
public:
    static std::filesystem::path Get(Engine::World& world);
    static void Set(Engine::World& world, std::filesystem::path root);
};
