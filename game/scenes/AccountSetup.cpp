/*
 * Brings up a player's account on this device and returns the connection that serves it. The three
 * Start overloads differ in where the back-end lives: embedded here on its own data file, a
 * service already running in this process, or a server over HTTP. Each installs a device, whose id
 * is the guest's identity, and ends in SignIn, which sends the login and steps the World until the
 * account has loaded, an error arrives or time runs out. Rename and KeptDeviceId serve these
 * starts and can also be called alone.
 */
#include "game/scenes/AccountSetup.h"

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "engine/files/DataFolder.h"
#include "engine/scene/World.h"
#include "game/account/BackendConnection.h"
#include "game/account/ELoginType.h"
#include "game/account/FaceBookLogManager.h"
#include "game/account/IronSourceManager.h"
#include "game/account/PlayerData.h"
#include "game/core/ContentRoot.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LocalBackendTransport.h"
#include "services/backend/SigningKeys.h"
#include "services/device/DesktopDevice.h"
#include "services/store/DesktopStore.h"

namespace Vantor {

namespace {

// The guest sign-in of the device and the account mirror's start-up load.
std::unique_ptr<BackendConnection> SignIn(Engine::World& world,
                                          std::unique_ptr<BackendConnection> connection,
                                          const std::string& deviceId, std::string& error,
                                          float maxSeconds) {
    PlayerData* player = PlayerData::Instance();
    // Set before the login is sent: the reply may call Rename, which reaches the back-end through
    // the account.
    player->SetBackend(connection->client);
    // The ad and app-event managers live for the whole run, as the account does.
    IronSourceManager::Instance();
    FaceBookLogManager::Instance();
    // The replies may outlive this call when the load times out.
    auto signInError = std::make_shared<std::string>();
    Engine::Ref<PlayerData> account(player);
    // The account's name comes with the sign-in: a new one is named as every new guest is.
    Services::LoginInfoRequest info;
    info.accountInfo = true;
    connection->client->LoginWithDeviceId(
        deviceId, true, info,
        [account, &world](const Services::LoginResult& reply) {
            PlayerData* p = account.Get();
            if (!p) return;
            p->SetPlayfabID(reply.playerId);
            p->loginType = ELoginType::Guest;
            // Missing account info and an empty name both mean an unnamed account. The new name is
            // "Guest" and a number from 0 to 9999 without padding: a draw of 120042 gives
            // "Guest42", and two guests may share a name.
            const std::string kept =
                reply.accountInfo ? reply.accountInfo->titleDisplayName : std::string();
            // The number is not drawn from the World's seeded source: a game played after
            // the sign-in draws what it would without it.
            if (kept.empty())
                AccountSetup::Rename(world,
                                     "Guest" + std::to_string(std::random_device()() % 10000));
            else
                p->SetPlayerName(kept);
            // Starts the load whose completion the loop below waits for, once the id and name are
            // set.
            p->LoadPlayfabUserData();
        },
        [signInError](const Services::BackendError& e) {
            *signInError = "the sign-in failed: " + e.ErrorReport();
        });
    const float dt = 1.f / 60.f;
    // A back-end over the network answers on the wall clock: the wait keeps to it.
    const bool remote = !connection->service;
    // Time is counted in steps of 1/60 s, so the default 30 s allows about 1800 of them. The World
    // is stepped here because the replies are posted to its dispatcher.
    for (float t = 0; t < maxSeconds && signInError->empty() && !player->IsLoadComplete();
         t += dt) {
        world.Step(dt);
        if (remote) std::this_thread::sleep_for(std::chrono::duration<float>(dt));
    }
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

// This build's device, in the language of the one it replaces (the app may have set it).
std::unique_ptr<Services::DesktopDevice> MakeDevice(Engine::World& world) {
    auto device = std::make_unique<Services::DesktopDevice>(world);
    device->versionCode = AccountSetup::kVersionCode;
    // Read from the device still installed, so the new device must be made before it is installed.
    device->language = Services::Device::Of(world).LocaleLanguage();
    return device;
}

}  // namespace

std::unique_ptr<BackendConnection> AccountSetup::Start(Engine::World& world,
                                                       const std::filesystem::path& content,
                                                       std::string& error, float maxSeconds) {
    Engine::World::Scope scope(world);
    ContentRoot::Set(world, content);  // the account reads its map rows there
    auto device = MakeDevice(world);
    const std::string deviceId = device->deviceId;
    Services::Device::Install(world, std::move(device));

    Services::BackendServiceSettings settings;
    settings.contentFolder = (content / "backend").string();
    settings.dataFile = world.dataFolder().Path("backend.sqlite").string();
    // The store stand-in signs its receipts with the key the embedded back-end checks them with.
    Services::SigningKeys keys;
    std::string keyError;
    // The key file lies beside the database as "backend.sqlite.keys". Without readable keys the
    // start ends here, before a store or back-end is made.
    if (!Services::SigningKeys::LoadOrCreate(settings.dataFile + ".keys", keys, &keyError)) {
        error = "the back-end's keys cannot be read: " + keyError;
        return nullptr;
    }
    settings.identityKey = keys.identityKey;
    settings.receiptKey = keys.receiptKey;
    Services::DesktopStoreSettings store;
    store.storeKey = keys.receiptKey;
    store.purchasesFile = "/StorePurchases.json";
    store.productTable = (content / "store" / "products.json").string();
    Services::Store::Install(world, std::make_unique<Services::DesktopStore>(world, store));
    std::string serviceError;
    std::unique_ptr<BackendConnection> connection =
        BackendConnection::Embedded(world, settings, &serviceError);
    if (!connection->service->IsReady()) {
        error = "the back-end did not start: " + serviceError;
        return nullptr;
    }
    return SignIn(world, std::move(connection), deviceId, error, maxSeconds);
}

std::unique_ptr<BackendConnection> AccountSetup::Start(
    Engine::World& world, const std::shared_ptr<Services::BackendService>& service,
    const std::string& deviceId, std::string& error, float maxSeconds) {
    Engine::World::Scope scope(world);
    auto device = MakeDevice(world);
    device->deviceId = deviceId;
    Services::Device::Install(world, std::move(device));
    auto connection = std::make_unique<BackendConnection>();
    // With `service` set, SignIn takes the back-end for a local one and steps without sleeping.
    connection->service = service;
    // Replies are posted to the World's dispatcher, so `world` must outlive the client.
    connection->client = std::make_shared<Services::BackendClient>(
        std::make_shared<Services::LocalBackendTransport>(service),
        [&world](std::function<void()> fn) { world.dispatcher.Post(std::move(fn)); });
    return SignIn(world, std::move(connection), deviceId, error, maxSeconds);
}

// The name on this device changes at once, and without a back-end that is all. A refusal by the
// back-end comes later and is only logged; the local name stays.
void AccountSetup::Rename(Engine::World& world, const std::string& name) {
    PlayerData* player = PlayerData::Instance();
    player->SetPlayerName(name);
    if (!player->backend) return;
    player->backend->UpdateDisplayName(
        name, [](const std::string&) {},
        [&world, name](const Services::BackendError& e) {
            world.log.Error("The name '" + name + "' was refused: " + e.ErrorReport());
        });
}

std::string AccountSetup::KeptDeviceId(Engine::World& world) {
    constexpr const char* kFile = "/DeviceId.txt";
    Engine::DataFolder& folder = world.dataFolder();
    // Only exactly 32 lowercase hex digits are accepted. A missing, cut or otherwise altered file
    // counts as no id, and the device goes on with a new one, which makes it a different guest.
    if (auto kept = folder.ReadText(kFile); kept && kept->size() == 32 &&
                                            kept->find_first_not_of("0123456789abcdef") ==
                                                std::string::npos)
        return *kept;
    std::random_device random;
    std::string id;
    // Each digit carries 4 bits, so 32 of them make 128 and two devices are not expected to draw
    // the same id.
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[random() % 16];
    folder.WriteText(kFile, id);
    return id;
}

std::unique_ptr<BackendConnection> AccountSetup::Start(Engine::World& world,
                                                       const Services::HttpBackendSettings& server,
                                                       std::string& error, float maxSeconds) {
    Engine::World::Scope scope(world);
    auto device = MakeDevice(world);
    // The id from the data folder replaces the device's own, so Worlds on one machine with
    // separate data folders are separate guests.
    device->deviceId = KeptDeviceId(world);
    const std::string deviceId = device->deviceId;
    Services::Device::Install(world, std::move(device));
    return SignIn(world, BackendConnection::OverHttp(world, server), deviceId, error, maxSeconds);
}

}  // namespace Vantor
