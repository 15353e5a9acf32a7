#include "engine/files/DataFolder.h"
#include "game/account/AccountConnection.h"
#include "game/account/LoginManager.h"
#include "game/texts/LanguageManager.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LocalBackendTransport.h"
#include "services/backend/TitleContent.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

// Refuses the first server checks as an unreachable service would.
class RefusingTransport : public Services::IBackendTransport {
public:
    explicit RefusingTransport(std::shared_ptr<Services::IBackendTransport> inner)
        : inner_(std::move(inner)) {}
    void Send(Services::BackendCall call, std::function<void(Services::BackendReply)> done) override {
        if (call.operation == "LoginWithCustomId") {
            ++serverChecks;
            if (refuseServerChecks > 0) {
                --refuseServerChecks;
                done(Services::BackendReply{0, "", "connection refused"});
                return;
            }
        }
        inner_->Send(std::move(call), std::move(done));
    }
    int refuseServerChecks = 0;
    int serverChecks = 0;

private:
    std::shared_ptr<Services::IBackendTransport> inner_;
};

class RecordingConnection : public AccountConnection {
public:
    void StartTutorial() override { ++tutorials; }
    void SetMatchProprtes(int ai, float interval) override {
        aiMatchCount = ai;
        searchInterval = interval;
    }
    int tutorials = 0;
    int aiMatchCount = -1;
    float searchInterval = -1.f;
};

class RecordingConsent : public FakeScreens {
public:
    bool ShowPrivacyPopup(const std::string& id, const std::string& region,
                          std::function<void()> onComplete) override {
        privacyId = id;
        privacyRegion = region;
        accept = std::move(onComplete);
        return true;
    }
    bool ShowLoginPopup() override {
        ++loginPopups;
        return true;
    }
    std::string privacyId, privacyRegion;
    std::function<void()> accept;
    int loginPopups = 0;
};

// One start of the game on a device whose data folder outlives the run, against one
// embedded back-end shared by every start.
class LoginTest : public testing::Test {
protected:
    struct Start {
        RecordingConsent screens;
        RecordingConnection connection;
        std::unique_ptr<Engine::World> world;
        std::unique_ptr<Engine::World::Scope> scope;
        Services::DesktopDevice* device = nullptr;
        std::shared_ptr<RefusingTransport> transport;
        PlayerData* player = nullptr;
        LoginManager* login = nullptr;

        ~Start() {
            if (player) player->backend.reset();
            scope.reset();
            world.reset();
        }
        bool Step(const std::function<bool()>& done, float maxSeconds = 30.f) {
            for (float t = 0; t < maxSeconds; t += 1.f / 60.f) {
                if (done()) return true;
                world->Step(1.f / 60.f);
            }
            return done();
        }
    };

    void SetUp() override {
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() /
                  ("golf-login-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder_ / "device");
        const char* src = std::getenv("GOLF_SOURCE_DIR");
        Services::BackendServiceSettings settings;
        settings.contentFolder = std::string(src ? src : ".") + "/content/backend";
        settings.dataFile = (folder_ / "backend.sqlite").string();
        service_ = std::make_shared<Services::BackendService>(settings);
        std::string error;
        ASSERT_TRUE(service_->Start(&error)) << error;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Builds the main scene's singletons; the first frame starts the server check.
    std::unique_ptr<Start> Launch(const std::string& country, int refuseServerChecks = 0) {
        auto s = std::make_unique<Start>();
        Engine::World::Options options;
        options.dataFolder = folder_ / "device";
        s->world = std::make_unique<Engine::World>(options);
        s->world->log.echoToStderr = false;
        s->world->log.StartCapture();
        AccountScreens::Register(*s->world, s->screens);
        AccountConnection::Register(*s->world, s->connection);
        Services::Analytics::Install(*s->world,
                                     std::make_unique<Services::DesktopAnalytics>(*s->world));
        auto device = std::make_unique<Services::DesktopDevice>(*s->world);
        device->versionCode = 100;
        device->country = country;
        device->deviceId = "phone-1";
        s->device = device.get();
        Services::Device::Install(*s->world, std::move(device));
        s->scope = std::make_unique<Engine::World::Scope>(*s->world);
        s->transport = std::make_shared<RefusingTransport>(
            std::make_shared<Services::LocalBackendTransport>(service_));
        s->transport->refuseServerChecks = refuseServerChecks;
        Engine::World* w = s->world.get();
        auto client = std::make_shared<Services::BackendClient>(
            s->transport, [w](std::function<void()> fn) { w->dispatcher.Post(std::move(fn)); });
        s->player = PlayerData::Instance();
        s->player->SetBackend(client);
        s->login = LoginManager::Instance();
        return s;
    }

    std::filesystem::path folder_;
    std::shared_ptr<Services::BackendService> service_;
};

TEST_F(LoginTest, AFirstStartConsentsPlaysTheTutorialAndSignsInAsGuest) {
    std::string account;
    {
        auto s = Launch("KR");
        EXPECT_TRUE(s->login->IsFirstLogin());
        ASSERT_TRUE(s->Step([&] { return !s->screens.privacyId.empty(); }));
        EXPECT_EQ(s->screens.privacyId, "Privacy_KR");
        EXPECT_EQ(s->screens.privacyRegion, "KR");
        EXPECT_EQ(s->connection.tutorials, 0);
        s->screens.accept();
        EXPECT_EQ(s->connection.tutorials, 1);
        // The tutorial brings the player back to the login popup; the guest button:
        s->login->DoGuestLogin();
        ASSERT_TRUE(s->Step([&] { return s->player->IsLoadComplete(); }));
        s->Step([] { return false; }, 3.f);
        EXPECT_EQ(s->player->LoadCompleteCount(), 1);
        EXPECT_EQ(s->screens.fadeOuts, 1);
        EXPECT_EQ(s->player->loginType, ELoginType::Guest);
        EXPECT_EQ(s->connection.aiMatchCount, 3);
        account = s->player->PlayfabID();
        EXPECT_FALSE(account.empty());
        EXPECT_EQ(s->player->playerInfoData.name.rfind("Guest", 0), 0u);
        // One server check is enough; the 2-s schedule stopped with its reply.
        EXPECT_EQ(s->login->serverCheckSends, 1);
        auto saved = s->world->dataFolder().ReadText("LoginInfo.bytes");
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, R"({"isFirstLogin":false,"loginType":3,"Language":10})");
    }
    {
        auto s = Launch("KR");
        EXPECT_FALSE(s->login->IsFirstLogin());
        ASSERT_TRUE(s->Step([&] { return s->player->IsLoadComplete(); }));
        EXPECT_TRUE(s->screens.privacyId.empty());
        EXPECT_EQ(s->connection.tutorials, 0);
        EXPECT_EQ(s->player->PlayfabID(), account);
        EXPECT_EQ(s->player->loginType, ELoginType::Guest);
    }
}

TEST_F(LoginTest, TheServerCheckRepeatsEveryTwoSecondsUntilTheServiceAnswers) {
    auto s = Launch("BR", 3);
    ASSERT_TRUE(s->Step([&] { return s->connection.tutorials > 0; }));
    // Brazil: no consent popup, the tutorial at once.
    EXPECT_TRUE(s->screens.privacyId.empty());
    EXPECT_EQ(s->transport->serverChecks, 4);
    EXPECT_EQ(s->world->log.Count("Login Error : "), 3u);
    // Sent at 0, 2, 4 and 6 s: the fourth answered after six seconds.
    EXPECT_GE(s->world->time.time, 6.f);
    EXPECT_LT(s->world->time.time, 6.5f);
    s->Step([] { return false; }, 5.f);
    EXPECT_EQ(s->transport->serverChecks, 4);
}

TEST_F(LoginTest, RegionAndConsent) {
    struct Case {
        const char* country;
        const char* region;
        const char* popup;  // empty: the tutorial at once
    } cases[] = {{"KR", "KR", "Privacy_KR"}, {"FR", "FR", "Privacy_EU"}, {"GB", "UK", "Privacy_EU"},
                 {"BR", "BR", ""},           {"AF", "US", ""},           {"", "US", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        auto s = Launch(c.country);
        EXPECT_EQ(s->login->GetRegionCode(), c.region);
        s->login->CheckRegionAndPrivacy();
        EXPECT_EQ(s->screens.privacyId, c.popup);
        EXPECT_EQ(s->connection.tutorials, *c.popup ? 0 : 1);
    }
}

TEST_F(LoginTest, MaintenanceAtTheServerCheckStopsTheStart) {
    auto& content = service_->Content();
    content.SetTitleData("Maintanence", "true");
    content.SetTitleData("MaintanenceSkip", "");
    auto s = Launch("BR");
    ASSERT_TRUE(s->Step([&] { return !s->screens.notices.empty(); }));
    s->Step([] { return false; }, 1.f);
    EXPECT_EQ(s->screens.notices[0].message, "popup:SERVER_MAINTANENCE");
    EXPECT_EQ(s->connection.tutorials, 0);
    s->screens.notices[0].onConfirm();
    EXPECT_TRUE(s->device->quitRequested);
}

TEST_F(LoginTest, ADeletedGuestAccountStartsOverAndABannedOneStops) {
    std::string account;
    {
        auto s = Launch("BR");
        ASSERT_TRUE(s->Step([&] { return s->connection.tutorials > 0; }));
        s->login->DoGuestLogin();
        ASSERT_TRUE(s->Step([&] { return s->player->IsLoadComplete(); }));
        account = s->player->PlayfabID();
    }
    {
        ASSERT_TRUE(service_->SetAccountState(account, true, false));
        auto s = Launch("BR");
        ASSERT_TRUE(s->Step([&] { return !s->screens.notices.empty(); }));
        EXPECT_EQ(s->screens.notices[0].message, "popup:PLAYER_BANNED");
        EXPECT_FALSE(s->player->IsLoadComplete());
        EXPECT_EQ(s->world->log.Count("SetCompletePlayfabData "), 0u);
    }
    {
        // The silent start of a device whose account is gone: the first-start path.
        ASSERT_TRUE(service_->SetAccountState(account, false, true));
        auto s = Launch("BR");
        ASSERT_TRUE(s->Step([&] { return s->connection.tutorials > 0; }));
        EXPECT_FALSE(s->player->IsLoadComplete());
    }
}

TEST(LoginNames, LongNamesAreShortened) {
    EXPECT_EQ(LoginManager::CheckName("TwelveChars!"), "TwelveChars!");
    EXPECT_EQ(LoginManager::CheckName("ThirteenChars"), "ThirteenC...");
}

}  // namespace
}  // namespace AccountTest
