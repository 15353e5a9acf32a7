/*
 * Builds a fresh World for each test with recording screens, desktop analytics and a desktop
 * device, and stays offline until a test calls Connect. Connect starts the back-end, signs a
 * device in and hands its client to PlayerData. From then on a test starts a request whose
 * callback sets a flag and calls Step until that flag is set. Device and server time both come
 * from deviceNow, so a test moves time by changing that one field.
 */
#pragma once
// A device World with PlayerData and InventoryArchive, talking to the back-end
// stand-in in-process or over HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "engine/scene/World.h"
#include "game/account/AccountScreens.h"
#include "game/account/BackendConnection.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "services/analytics/DesktopAnalytics.h"
#include "services/backend/BackendHttpServer.h"
#include "services/backend/TimeText.h"
#include "services/device/DesktopDevice.h"
#include "tests/common/BackendPaths.h"

namespace AccountTest {

using BackendPaths::Path;
using BackendPaths::PathName;

// Records what the account layer asked of the screens.
class FakeScreens : public AccountScreens {
public:
    void ShowWaitingPopup(bool) override { waitingShown = true; }
    void HideWaitingPopup(bool) override { waitingShown = false; }
    // With hasErrorPopup off it answers false and records nothing, which lets a test play a screen
    // that cannot show the error.
    bool ShowErrorPopup(const ErrorPopup& popup) override {
        if (!hasErrorPopup) return false;
        errorPopups.push_back(popup);
        return true;
    }
    void RefreshJewelry(int b) override { shownJewelry = b; }
    void RefreshCoin(int b) override { shownCoin = b; }
    void UpdateScore(int score) override { shownScore = score; }
    void SetUserFlag(int flag) override { shownFlag = flag; }
    // The answer is kept, not given: a test accepts by calling acceptInvitation. A second
    // invitation adds its name to the list but replaces the callback.
    bool ShowFriendMatchPopup(const std::string& name, std::function<void()> onYes) override {
        invitations.push_back(name);
        acceptInvitation = std::move(onYes);
        return true;
    }
    void UpdateBadge() override { ++badgeUpdates; }
    void DrawRewardScreen(const std::vector<std::string>& ids, int boxType) override {
        cards = ids;
        cardBoxType = boxType;
    }
    // noticeShown stays true until a test resets it; clearing notices alone does not take the
    // popup down.
    bool ShowNoticePopup(const NoticePopup& popup) override {
        notices.push_back(popup);
        noticeShown = true;
        return true;
    }
    bool IsNoticePopupShown() override { return noticeShown; }
    void SetActiveLoadingBar(bool active) override { loadingBarShown = active; }
    // Keeps each value in order and the highest beside it: 0.6 followed by 0.4 leaves
    // shownProgress at 0.6.
    void SetLoadingProgress(float p) override {
        progress.push_back(p);
        shownProgress = std::max(shownProgress, p);
    }
    void StartLogoFadeOut() override { ++fadeOuts; }
    // Echoes the key behind its table's prefix, so a test can check which text was asked for
    // without loading any texts.
    std::string PopupText(const std::string& key) override { return "popup:" + key; }
    std::string UiText(const std::string& key) override { return "ui:" + key; }

    bool hasErrorPopup = true;
    bool waitingShown = false;
    std::vector<ErrorPopup> errorPopups;
    // -1 means never refreshed, which a shown balance of 0 could not tell apart.
    int shownJewelry = -1, shownCoin = -1, badgeUpdates = 0;
    int shownScore = -1, shownFlag = -1;
    std::vector<std::string> invitations;  // the inviters' names the popup showed
    std::function<void()> acceptInvitation;
    std::vector<std::string> cards;
    int cardBoxType = -1;
    std::vector<NoticePopup> notices;
    bool noticeShown = false;
    bool loadingBarShown = false;
    std::vector<float> progress;
    float shownProgress = 0.f;
    int fadeOuts = 0;
};

// The test parameter picks the transport inside Connect, so one test body serves both paths.
// Derived suites use TEST_P and must be instantiated with Path values.
class AccountFixture : public testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        folder_.emplace();
        folder_->Use(settings);
        // Read anew at each call, so changing deviceNow or serverBehind in the middle of a test
        // moves the server's time too.
        settings.clock = [this] { return serverNow(); };
        world = std::make_unique<Engine::World>();
        world->log.echoToStderr = false;
        world->log.StartCapture();
        AccountScreens::Register(*world, screens);
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        // It may be used only while the World lives.
        auto ownedAnalytics = std::make_unique<Services::DesktopAnalytics>(*world);
        analytics = ownedAnalytics.get();
        Services::Analytics::Install(*world, std::move(ownedAnalytics));
        auto ownedDevice = std::make_unique<Services::DesktopDevice>(*world);
        device = ownedDevice.get();
        Services::Device::Install(*world, std::move(ownedDevice));
        scope_ = std::make_unique<Engine::World::Scope>(*world);
    }

    // player is still null in a test that never connected, hence the check. The scope was built on
    // the World and so goes before it.
    void TearDown() override {
        // Close the client's connections before the server stops.
        if (player) player->backend.reset();
        connection.reset();
        server_.reset();
        scope_.reset();
        world.reset();
        folder_.reset();
    }

    // The back-end for this path, a signed-in client and PlayerData wired to it.
    void Connect() {
        // In-process the connection brings its own service and the fixture shares it; over HTTP
        // the fixture creates the service and puts a server in front. Either way tests reach the
        // back-end through service. A failed ASSERT returns from Connect alone, not from the test
        // that called it.
        if (GetParam() == Path::InProcess) {
            std::string error;
            connection = BackendConnection::Embedded(*world, settings, &error);
            ASSERT_TRUE(connection->service->IsReady()) << error;
            service = connection->service;
        } else {
            service = std::make_shared<Services::BackendService>(settings);
            std::string error;
            ASSERT_TRUE(service->Start(&error)) << error;
            server_ = std::make_unique<Services::BackendHttpServer>(service);
            ASSERT_TRUE(server_->Start("127.0.0.1", 0, &error)) << error;
            Services::HttpBackendSettings http;
            // Port 0 above lets the system pick a free port, so the real number is known only
            // after Start.
            http.port = server_->Port();
            connection = BackendConnection::OverHttp(*world, http);
        }
        bool signedIn = false;
        // An error is reported with its text and leaves signedIn false, so the Step below then
        // runs to its limit and fails as well.
        connection->client->LoginWithDeviceId(
            "test-device", true, {}, [&](const Services::LoginResult&) { signedIn = true; },
            [&](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return signedIn; }));
        player = PlayerData::Instance();
        player->utcNow = [this] { return deviceNow; };
        player->SetBackend(connection->client);
        InventoryArchive::Instance()->utcNow = [this] { return deviceNow; };
    }

    // Steps frames until done; over HTTP the replies take real time as well.
    bool Step(const std::function<bool()>& done, float maxSeconds = 30.f) {
        const float dt = 1.f / 60.f;
        // Asks before each frame, so a condition that already holds costs none. The limit counts
        // game time: 30 seconds are about 1800 frames.
        for (float t = 0; t < maxSeconds; t += dt) {
            if (done()) return true;
            world->Step(dt);
            if (GetParam() == Path::Http)
                std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    // Runs a fixed stretch with no condition, for checks that something does not happen; one
    // second is about 60 frames.
    void StepSeconds(float seconds) {
        const float dt = 1.f / 60.f;
        for (float t = 0; t < seconds; t += dt) world->Step(dt);
    }
    // The mails the back-end holds (SIZE_MAX when it does not answer): a claim's delete
    // runs behind the screen's own change.
    size_t ServerMails() {
        // A refused request and one that is not answered in time both leave SIZE_MAX, which cannot
        // be mistaken for the 0 of an empty mailbox.
        bool answered = false;
        size_t count = SIZE_MAX;
        player->GetMail([&](std::optional<std::vector<MailInfoGroup>> m) {
            answered = true;
            if (m) count = m->size();
        });
        Step([&] { return answered; });
        return count;
    }

    // With the device at 09:30 and serverBehind at five minutes the server reads 09:25; a negative
    // value puts it ahead.
    Services::TimePoint serverNow() const { return deviceNow - serverBehind; }

    Services::BackendServiceSettings settings;
    Services::TimePoint deviceNow = *Services::TimeText::Parse("2024-05-01T09:30:00.000Z");
    std::chrono::milliseconds serverBehind{0};
    FakeScreens screens;  // outlives the World that answers with it
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<BackendConnection> connection;
    std::shared_ptr<Services::BackendService> service;
    PlayerData* player = nullptr;
    Services::DesktopAnalytics* analytics = nullptr;  // the app-event log
    Services::DesktopDevice* device = nullptr;        // the network's reachability

private:
    std::optional<BackendPaths::DataFolder> folder_;
    std::unique_ptr<Engine::World::Scope> scope_;
    std::unique_ptr<Services::BackendHttpServer> server_;
};

}  // namespace AccountTest
