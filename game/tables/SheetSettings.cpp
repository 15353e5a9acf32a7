/*
 * Finds the settings of the current World and creates their HTTP client on first use, unless one
 * was set before.
 */
#include "game/tables/SheetSettings.h"

#include "engine/scene/World.h"
#include "services/http/CurlHttpClient.h"

Services::HttpClient& SheetSettings::Http() {
    if (!http) http = std::make_shared<Services::CurlHttpClient>();
    return *http;
}

SheetSettings& SheetSettings::Current() {
    return Engine::World::Current().Statics<SheetSettings>();
}

const SheetSettings& SheetSettings::CurrentOrDefault() {
    // Shared by all callers that run without a World.
    static const SheetSettings defaults{};
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->Statics<SheetSettings>() : defaults;
}
