#pragma once
#include <memory>
#include <string>

namespace Engine {
class World;
}

namespace Kez {

class KezDevice;
class KezPluginPlatform;

// Values the in-house library takes from outside: nothing here has a built-in
// value, the app (or a test) fills them per device. The password is a secret:
// it is never logged.
struct KezSettings {
    std::string serviceUrl;    // the in-house service's HTTPS endpoint
    std::string password;      // cipher password shared with the service
    std::string testCheckKey;  // the samples' test text for the platform member
    std::string pluginKey;     // key text reported by the desktop plugin stand-in
    std::string applicationVersion;
    std::string caFile;  // extra trusted CA (PEM) for the service; empty: system store
    std::shared_ptr<KezDevice> device;          // null: the desktop stand-in
    std::shared_ptr<KezPluginPlatform> plugin;  // null: the desktop stand-in

    // The settings of a World (one set per device).
    static KezSettings& Of(Engine::World& world);
    // Fills the text settings from KEZ_SERVICE_URL, KEZ_PASSWORD, KEZ_TEST_KEY,
    // KEZ_PLUGIN_KEY, KEZ_APP_VERSION and KEZ_CA_FILE; unset variables leave a field as is.
    void ReadEnvironment();
};

}  // namespace Kez
