// A returning guest's start, from the main scene's first frame to a loaded account: the
// server check, the silent device-id sign-in and the seven load steps against the embedded
// back-end. The service runs before the start is timed, as a real server would.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/files/DataFolder.h"
#include "engine/scene/World.h"
#include "game/account/LoginManager.h"
#include "game/account/PlayerData.h"
#include "services/backend/BackendClient.h"
#include "services/backend/BackendService.h"
#include "services/backend/LocalBackendTransport.h"
#include "services/device/DesktopDevice.h"

namespace {

void BM_ColdStartToLoadedAccount(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "golf-cold-start-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* src = std::getenv("GOLF_SOURCE_DIR");
    Services::BackendServiceSettings settings;
    settings.contentFolder = std::string(src ? src : ".") + "/content/backend";
    settings.dataFile = (folder / "backend.sqlite").string();
    auto service = std::make_shared<Services::BackendService>(settings);
    std::string error;
    if (!service->Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        Engine::World world;
        world.log.echoToStderr = false;
        Engine::World::Scope scope(world);
        auto device = std::make_unique<Services::DesktopDevice>(world);
        device->versionCode = 100;
        device->deviceId = "bench-phone";
        Services::Device::Install(world, std::move(device));
        // A guest who has played before: the silent sign-in, creating the account once.
        world.dataFolder().WriteText("LoginInfo.bytes",
                                     R"({"isFirstLogin":false,"loginType":3,"Language":10})");
        auto client = std::make_shared<Services::BackendClient>(
            std::make_shared<Services::LocalBackendTransport>(service),
            [&world](std::function<void()> fn) { world.dispatcher.Post(std::move(fn)); });
        PlayerData* player = PlayerData::Instance();
        player->SetBackend(client);
        if (state.iterations() == 0) {
            bool made = false;
            client->LoginWithDeviceId("bench-phone", true, {},
                                      [&](const Services::LoginResult&) { made = true; }, {});
            while (!made) world.Step(1.f / 60.f);
        }
        LoginManager::Instance();
        frames = 0;
        while (!player->IsLoadComplete() && frames < 10000) {
            world.Step(1.f / 60.f);
            ++frames;
        }
        if (!player->IsLoadComplete()) state.SkipWithError("the load did not complete");
        player->backend.reset();
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ColdStartToLoadedAccount)->Unit(benchmark::kMillisecond);
