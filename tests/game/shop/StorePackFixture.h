/*
 * Puts together, in one process, the parts a purchase of the mega deal passes through, so that a
 * test can work the card and look at the popups. SetUp goes from the bottom up: the World and its
 * scope, the device and store, the back-end and login, then the canvas. The account's data and the
 * purchase service must be ready before the slots' catalog items are looked up and the card is
 * made active. The fixture moves time by stepping the World in frames of 1/60 second, and its
 * waits give up after a span of stepped time.
 */
#pragma once
// A signed-in account on the embedded back-end with the store stand-in and the purchase
// service set up, and the mega deal's card, contents popup, busy and purchased popups and
// the notice box on a canvas, on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/BackendConnection.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/account/PlayfabIAP.h"
#include "game/shop/MegaDealCard.h"
#include "game/shop/MegaDealPopup.h"
#include "game/shop/MegaDealPopupItem.h"
#include "game/shop/PackContent.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "services/device/DesktopDevice.h"
#include "services/store/DesktopStore.h"
#include "tests/common/BackendPaths.h"

namespace ShopTest {

// The back-end gets this as its receipt key and the store as its store key, so both sides must go
// on reading the one constant.
constexpr const char* kStoreKey = "store-key-of-the-card-tests";

// The mega deal as the shop sells it: the pack, and the four slots' items.
const std::vector<std::string> kSlots = {"MEGADEAL-1", "MEGADEAL-2", "MEGADEAL-3", "MEGADEAL-4"};

class StorePackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Use(settings);
        settings.receiptKey = kStoreKey;
        world.log.echoToStderr = false;
        world.log.StartCapture();
        // Opened before the first Instance() call, since those calls name no World.
        scope = std::make_unique<Engine::World::Scope>(world);
        LanguageManager::Instance()->Setup(SystemLanguage::English);
        auto device = std::make_unique<Services::DesktopDevice>(world);
        device->versionCode = 100;  // the seed's version key "1.0.0-100-g"
        Services::Device::Install(world, std::move(device));
        Services::DesktopStoreSettings s;
        s.storeKey = kStoreKey;
        s.anyProduct = {.price = "$12.99", .localizedPrice = 12.99, .isoCurrencyCode = "USD"};
        auto owned = std::make_unique<Services::DesktopStore>(world, s);
        // The plain pointer is taken before the move, which leaves the unique_ptr empty.
        store = owned.get();
        Services::Store::Install(world, std::move(owned));

        std::string error;
        connection = BackendConnection::Embedded(world, settings, &error);
        ASSERT_TRUE(connection->service->IsReady()) << error;
        player = PlayerData::Instance();
        player->SetBackend(connection->client);
        bool signedIn = false;
        connection->client->LoginWithDeviceId(
            "card-device", true, {},
            [&](const Services::LoginResult& r) {
                player->SetPlayfabID(r.playerId);
                player->loginType = ELoginType::Google;
                player->LoadPlayfabUserData();
                signedIn = true;
            },
            nullptr);
        // signedIn is tested first, so the load is asked about only once the login reply has
        // started it.
        ASSERT_TRUE(StepUntil([&] { return signedIn && player->IsLoadComplete(); }));
        ASSERT_TRUE(StepUntil([&] { return PlayfabIAP::Instance()->IsInitialized(); }));

        // The scene's item pictures: those of the pack's slots.
        for (const std::string& key : kSlots)
            if (const Services::CatalogItem* item = PackContent::ItemOfKey(key, false))
                for (const auto* i : {item, PackContent::Of(*item).shown})
                    player->ShopImagesList.push_back(PackContent::FirstImage(i));
        GameObject* canvas = Engine::CreateUiObject(world, "Canvas");
        canvas->AddComponent<Engine::CanvasScaler>();
        canvas->AddComponent<Engine::Canvas>();
        notice = Vantor::UI::NoticePopup::Build(world, canvas);
        notice->Initialize();
        Vantor::InterfaceManager::Instance()->RegisterPopup(notice);
        waiting = Engine::CreateUiObject(world, "waitingPopup", canvas)
                      ->AddComponent<Vantor::UI::UIPopup>();
        purchased = Engine::CreateUiObject(world, "purchasedPopup", canvas)
                        ->AddComponent<Vantor::UI::UIPopup>();
        for (auto* p : {waiting, purchased}) {
            p->isForceHide = false;
            p->Initialize();
        }
        // The card, the popup and listKeys take their size from the same list, here four, so a
        // slot and its key keep the same index.
        card = MegaDealCard::Build(world, canvas, "MEGA DEAL", kSlots.size());
        popup = MegaDealPopup::Build(world, canvas, kSlots.size());  // drawn over the card
        popup->Initialize();
        // The keys and popups are filled in before SetActive and the first step, so the card has
        // them when it first runs.
        card->buyKeyGoogle = "MEGADEAL-g";
        card->listKeys = kSlots;
        card->megaDealPopup = popup;
        card->uIWaitingPopup = waiting;
        card->uIPurchasedPopup = purchased;
        card->gameObject().SetActive(true);
        world.Step(1.f / 60);  // the registry starts
    }
    void TearDown() override {
        // The player lets go of the back-end before the connection is destroyed, while the World
        // and its scope are still alive.
        player->backend.reset();
        connection.reset();
    }
    using GameObject = Engine::GameObject;

    // Checks before each step, so a condition that already holds costs no time, and once more
    // after the last one. The default 30 seconds are about 1800 steps; running out returns false.
    bool StepUntil(const std::function<bool()>& done, float seconds = 30.f) {
        for (float t = 0; t < seconds; t += 1.f / 60) {
            if (done()) return true;
            world.Step(1.f / 60);
        }
        return done();
    }
    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60) world.Step(1.f / 60);
    }
    bool BuyShown() const { return card->buttonBuy->activeSelf(); }

    // Members are destroyed from the bottom up: the connection goes before the scope, the scope
    // before the World, and the data folder last. Keep this order when adding one.
    BackendPaths::DataFolder folder;
    Services::BackendServiceSettings settings;
    Engine::World world;
    std::unique_ptr<Engine::World::Scope> scope;
    Services::DesktopStore* store = nullptr;
    std::unique_ptr<BackendConnection> connection;
    PlayerData* player = nullptr;
    Vantor::UI::NoticePopup* notice = nullptr;
    Vantor::UI::UIPopup* waiting = nullptr;
    Vantor::UI::UIPopup* purchased = nullptr;
    MegaDealPopup* popup = nullptr;
    MegaDealCard* card = nullptr;
};

}  // namespace ShopTest
