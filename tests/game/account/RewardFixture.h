#pragma once
// A signed-in player with the catalog and the starting items loaded, the reward screens
// recorded, and the operator's mail command at hand. Runs for days of its clock.
#include <nlohmann/json.hpp>
#include "game/core/ContentRoot.h"

#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/MailCommand.h"
#include "tests/common/SourceTree.h"
#include "tests/game/account/AccountFixture.h"
#include "tests/game/account/SocialScreensRecorder.h"

namespace AccountTest {

class RewardFixture : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        settings.sessionLifetimeSeconds = 30 * 24 * 60 * 60;
        device->versionCode = 100;  // the seed's version key "1.0.0-100-g"
        ContentRoot::Set(*world, SourceContent());
        SocialScreens::Register(*world, rewards);
        AccountShop::Register(*world, rewards);
    }
    void TearDown() override {
        SocialScreens::Unregister(*world, rewards);
        AccountShop::Unregister(*world, rewards);
        AccountFixture::TearDown();
    }
    void Start() {
        Connect();
        bool catalog = false, inventory = false;
        connection->client->GetCatalogItems(
            "v1",
            [&](const std::vector<Services::CatalogItem>& items) {
                player->SetCatalogItems(items);
                catalog = true;
            },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        connection->client->GetUserInventory(
            [&](const Services::InventoryResult& r) {
                // As the start-up load fills it: no new-item badges.
                for (const auto& item : r.inventory) InventoryArchive::Instance()->AddItem(item);
                player->SetCoin(r.virtualCurrency.at("GC"));
                player->SetJewelry(r.virtualCurrency.at("GJ"));
                inventory = true;
            },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return catalog && inventory; }));
    }
    // "golf-server mail" to this player on the server's data file; its exit code.
    int SendMail(std::vector<std::string> args) {
        args.insert(args.begin(), {"mail", "--data", settings.dataFile, "--content",
                                   settings.contentFolder, "--to", connection->client->PlayerId()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        const int rc = Services::RunMailCommand(static_cast<int>(argv.size()), argv.data());
        testing::internal::GetCapturedStdout();
        return rc;
    }

    // Replaces a function's answer while no request is in flight.
    void Answer(const std::string& function, nlohmann::json reply) {
        service->Functions().Register(
            function, [reply](Services::CloudContext&, const nlohmann::json&) { return reply; });
    }

    SocialScreensRecorder rewards;
};

}  // namespace AccountTest
