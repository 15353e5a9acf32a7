#include "game/scenes/AccountSetup.h"

#include <memory>

#include "engine/files/DataFolder.h"
#include "engine/scene/World.h"
#include "game/account/BackendConnection.h"
#include "game/account/ELoginType.h"
#include "game/account/PlayerData.h"
#include "services/device/DesktopDevice.h"

namespace Vantor {

std::unique_ptr<BackendConnection> AccountSetup::Start(Engine::World& world,
                                                       const std::filesystem::path& content,
                                                       std::string& error, float maxSeconds) {
    Engine::World::Scope scope(world);
    auto device = std::make_unique<Services::DesktopDevice>(world);
    device->versionCode = kVersionCode;
    const std::string deviceId = device->deviceId;
    Services::Device::Install(world, std::move(device));

    Services::BackendServiceSettings settings;
    settings.contentFolder = (content / "backend").string();
    settings.dataFile = world.dataFolder().Path("backend.sqlite").string();
    std::string serviceError;
    std::unique_ptr<BackendConnection> connection =
        BackendConnection::Embedded(world, settings, &serviceError);
    if (!connection->service->IsReady()) {
        error = "the back-end did not start: " + serviceError;
        return nullptr;
    }
    PlayerData* player = PlayerData::Instance();
    player->SetBackend(connection->client);
    // The replies may outlive this call when the load times out.
    auto signInError = std::make_shared<std::string>();
    Engine::Ref<PlayerData> account(player);
    connection->client->LoginWithDeviceId(
        deviceId, true, {},
        [account](const Services::LoginResult& reply) {
            PlayerData* p = account.Get();
            if (!p) return;
            p->SetPlayfabID(reply.playerId);
            p->loginType = ELoginType::Guest;
            p->LoadPlayfabUserData();
        },
        [signInError](const Services::BackendError& e) {
            *signInError = "the sign-in failed: " + e.ErrorReport();
        });
    const float dt = 1.f / 60.f;
    for (float t = 0; t < maxSeconds && signInError->empty() && !player->IsLoadComplete();
         t += dt)
        world.Step(dt);
    if (!signInError->empty()) {
        error = *signInError;
        return nullptr;
    }
    if (!player->IsLoadComplete()) {
        error = "the account did not load";
        return nullptr;
    }
    return connection;
}

}  // namespace Vantor
