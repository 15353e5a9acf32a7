#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/scene/World.h"

namespace GolfFuzz {

// The source tree (GOLF_SOURCE_DIR when set, else the tree this was built from).
std::filesystem::path SourceDir();

// Stops the run when a promise of the code under test does not hold.
void Require(bool holds, const char* what);

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A quiet device in a temporary data folder, with the source tree's content.
struct FuzzWorld {
    FuzzWorld();
    Engine::World world;
    Engine::World::Scope scope{world};
    // Puts text into the data folder as it is, without the folder's checks.
    void PutFile(std::string_view name, std::string_view text);
};

}  // namespace GolfFuzz
