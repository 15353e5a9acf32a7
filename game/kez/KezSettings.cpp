/*
 * Keeps one settings object per World and overwrites its text fields from environment variables on
 * request.
 */
#include "game/kez/KezSettings.h"

#include <cstdlib>

#include "engine/scene/World.h"

namespace Kez {

KezSettings& KezSettings::Of(Engine::World& world) {
    return world.Statics<KezSettings>();
}

void KezSettings::ReadEnvironment() {
    auto read = [](const char* name, std::string& field) {
        // A variable that is set but empty still overwrites the field with an empty text.
        if (const char* v = std::getenv(name)) field = v;
    };
    read("KEZ_SERVICE_URL", serviceUrl);
    read("KEZ_PASSWORD", password);
    read("KEZ_TEST_KEY", testCheckKey);
    read("KEZ_PLUGIN_KEY", pluginKey);
    read("KEZ_APP_VERSION", applicationVersion);
    read("KEZ_CA_FILE", caFile);
}

}  // namespace Kez
