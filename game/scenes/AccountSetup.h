#pragma once
#include <filesystem>
#include <memory>
#include <string>

class BackendConnection;
namespace Engine {
class World;
}
namespace Services {
class BackendService;
struct HttpBackendSettings;
}

namespace Vantor {

// The account of a game played on this device: the back-end embedded on the seed in
// `content`/backend with its player data in the World's data folder, a guest sign-in by the
// device id, and the account mirror's start-up load. Afterwards the match reads the catalog,
// the equipped items and the held items from the account.
class AccountSetup {
public:
    // The package version code of this build; the seed's version key names it.
    static constexpr int kVersionCode = 100;

    // Steps `world` until the account is loaded (at most `maxSeconds` of game time). The
    // connection must go before the World; nothing, and why in `error`, when the back-end
    // does not start, the sign-in fails or the load does not complete.
    static std::unique_ptr<BackendConnection> Start(Engine::World& world,
                                                    const std::filesystem::path& content,
                                                    std::string& error, float maxSeconds = 30.f);
    // The same against a back-end service running already (several devices of one
    // process, each signed in as a guest of its own `deviceId`).
    static std::unique_ptr<BackendConnection> Start(
        Engine::World& world, const std::shared_ptr<Services::BackendService>& service,
        const std::string& deviceId, std::string& error, float maxSeconds = 30.f);
    // The same against a golf-server's back-end over HTTP, shared by several devices: each
    // signs in as a guest of the id it keeps in its World's data folder (made at random on
    // its first start).
    static std::unique_ptr<BackendConnection> Start(Engine::World& world,
                                                    const Services::HttpBackendSettings& server,
                                                    std::string& error, float maxSeconds = 30.f);
    // Names the signed-in account: on the back-end, where other players see it, and on
    // this device.
    static void Rename(Engine::World& world, const std::string& name);
    // This device's id for a shared back-end, kept in the World's data folder.
    static std::string KeptDeviceId(Engine::World& world);
};

}  // namespace Vantor
