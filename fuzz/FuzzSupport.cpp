/*
 * Gives the fuzz targets their common ground: the source folder, a check that aborts, a quiet
 * world and the table of targets.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/files/DataFolder.h"
#include "fuzz/FuzzTargets.h"
#include "game/core/ContentRoot.h"

namespace GolfFuzz {

std::filesystem::path SourceDir() {
    const char* root = std::getenv("GOLF_SOURCE_DIR");
    return root ? root : GOLF_FUZZ_SOURCE_DIR;
}

// Aborting, unlike assert, also works in builds with NDEBUG, and the fuzzer records it as a crash.
void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

FuzzWorld::FuzzWorld() : world(Engine::World::Options{.name = "fuzz"}) {
    world.log.echoToStderr = false;
    ContentRoot::Set(world, SourceDir() / "content");
}

void FuzzWorld::PutFile(std::string_view name, std::string_view text) {
    // Binary mode keeps the input's bytes unchanged, and trunc drops whatever the file held
    // before.
    std::ofstream out(world.dataFolder().Path(name), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::span<const Target> Targets() {
    // Static, because the returned span only points at the array and must outlive this call.
    static const Target targets[] = {
        {"course", CourseOne},     {"json", JsonOne},       {"reply", ReplyOne},
        {"kez", KezOne},           {"tables", TablesOne},   {"prefs", PrefsOne},
        {"settings", SettingsOne}, {"backend", BackendOne},
    };
    return targets;
}

}  // namespace GolfFuzz
