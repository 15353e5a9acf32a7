/*
 * Runs the game's sign-in flow from start to finish without a window or network: each test
 * launches a simulated game start, advances frames and checks what the player would see and what
 * was saved. Launch builds a world whose screens and connection are recorders, and sends back-end
 * calls through a counting transport to a service embedded in the test. Step then advances
 * simulated time until a condition holds. The device folder and the service belong to the fixture,
 * so a second Launch in the same test behaves like a restart on the same phone. A Start must be
 * destroyed before its successor is launched, which the tests do by scoping.
 */
#include "engine/files/DataFolder.h"
#include "game/account/AccountConnection.h"
#include "game/account/LoginManager.h"
#include "game/texts/LanguageManager.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LocalBackendTransport.h"
#include "services/backend/TitleContent.h"
#include "services/social/DesktopSocial.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

// Refuses the first server checks as an unreachable service would.
class RefusingTransport : public Services::IBackendTransport {
public:
    explicit RefusingTransport(std::shared_ptr<Services::IBackendTransport> inner)
        : inner_(std::move(inner)) {}
    // Refused calls are answered inside Send, before it returns, and never reach the inner
    // transport. Calls with another operation name pass straight through and are not counted.
    void Send(Services::BackendCall call,
              std::function<void(Services::BackendReply)> done) override {
        if (call.operation == "LoginWithCustomId") {
            ++serverChecks;
            if (refuseServerChecks > 0) {
                // Counts down, so with 3 the first three checks are refused and the fourth goes to
                // the real service.
                --refuseServerChecks;
                done(Services::BackendReply{0, "", "connection refused"});
                // Without this return the call would also be forwarded and its reply delivered a
                // second time.
                return;
            }
        }
        inner_->Send(std::move(call), std::move(done));
    }
    // Checks still to be refused. Launch sets it before the first frame, so the very first check
    // can already fail.
    int refuseServerChecks = 0;
    // Counts refused and forwarded checks alike, so it shows how often the game tried.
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
    // Starts at a value the tests do not expect, so a passing check proves that SetMatchProprtes
    // was called.
    int aiMatchCount = -1;
    float searchInterval = -1.f;
};

class RecordingConsent : public FakeScreens {
public:
    bool ShowPrivacyPopup(const std::string& id, const std::string& region,
                          std::function<void()> onComplete) override {
        privacyId = id;
        privacyRegion = region;
        // The callback is kept, not run, so the flow stays at the consent popup until a test calls
        // accept().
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
    // Handed out by unique_ptr because the world is given references to screens and connection,
    // whose addresses must not change. Both are declared before world and so outlive it. The
    // device and social pointers do not own their objects; the world's services do, so they are
    // valid only while the world lives.
    struct Start {
        RecordingConsent screens;
        RecordingConnection connection;
        std::unique_ptr<Engine::World> world;
        std::unique_ptr<Engine::World::Scope> scope;
        Services::DesktopDevice* device = nullptr;
        Services::DesktopSocial* social = nullptr;
        std::shared_ptr<RefusingTransport> transport;
        PlayerData* player = nullptr;
        LoginManager* login = nullptr;

        // Order matters: the back-end client posts to the world through a raw pointer, so the
        // player lets go of it first. The scope refers to the world and must end before it. The
        // player check covers a Start that Launch did not finish.
        ~Start() {
            if (player) player->backend.reset();
            scope.reset();
            world.reset();
        }
        // Runs frames of 1/60 s until done() holds or maxSeconds of simulated time have passed.
        // The condition is tested before each frame, so one that already holds costs no frame. A
        // condition that is always false simply lets time pass: 3.f runs about 180 frames.
        bool Step(const std::function<bool()>& done, float maxSeconds = 30.f) {
            for (float t = 0; t < maxSeconds; t += 1.f / 60.f) {
                if (done()) return true;
                world->Step(1.f / 60.f);
            }
            // Catches a condition that the last frame made true.
            return done();
        }
    };

    void SetUp() override {
        std::random_device rd;
        // Two random numbers keep test processes running side by side out of each other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("golf-login-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder_ / "device");
        // The back-end content is read from the source tree; without the variable, the tests must
        // run from the source root.
        const char* src = std::getenv("GOLF_SOURCE_DIR");
        Services::BackendServiceSettings settings;
        settings.contentFolder = std::string(src ? src : ".") + "/content/backend";
        // The database lies beside the device folder, not in it, so a test can wipe the device's
        // files and keep the accounts.
        settings.dataFile = (folder_ / "backend.sqlite").string();
        service_ = std::make_shared<Services::BackendService>(settings);
        std::string error;
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a service that did not start.
        ASSERT_TRUE(service_->Start(&error)) << error;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw, so leftover files cannot fail a test that
        // passed.
        std::filesystem::remove_all(folder_, ec);
    }

    // Builds the main scene's singletons; the first frame starts the server check.
    std::unique_ptr<Start> Launch(const std::string& country, int refuseServerChecks = 0) {
        // No frame has run when the Start is returned. Callers use that gap to change the device
        // id or set a social profile before the game acts on them.
        auto s = std::make_unique<Start>();
        Engine::World::Options options;
        options.dataFolder = folder_ / "device";
        s->world = std::make_unique<Engine::World>(options);
        s->world->log.echoToStderr = false;
        s->world->log.StartCapture();
        // The recorders are registered before the login manager is first requested below, so it
        // finds them from the start.
        AccountScreens::Register(*s->world, s->screens);
        AccountConnection::Register(*s->world, s->connection);
        Services::Analytics::Install(*s->world,
                                     std::make_unique<Services::DesktopAnalytics>(*s->world));
        auto device = std::make_unique<Services::DesktopDevice>(*s->world);
        device->versionCode = 100;
        device->country = country;
        // A fixed id makes each start look like the same phone, which is how a later start can
        // reach the guest account of an earlier one.
        device->deviceId = "phone-1";
        // The raw pointer is taken before the move, as ownership passes to the world on the next
        // line.
        s->device = device.get();
        Services::Device::Install(*s->world, std::move(device));
        auto social = std::make_unique<Services::DesktopSocial>(*s->world);
        s->social = social.get();
        Services::Social::Install(*s->world, std::move(social));
        // The Instance() calls below take no world argument, so the scope has to be open before
        // them.
        s->scope = std::make_unique<Engine::World::Scope>(*s->world);
        s->transport = std::make_shared<RefusingTransport>(
            std::make_shared<Services::LocalBackendTransport>(service_));
        s->transport->refuseServerChecks = refuseServerChecks;
        Engine::World* w = s->world.get();
        // The client gets a function that queues work on this world's dispatcher. It captures the
        // bare world pointer, so the client must not post after the world is gone; the Start
        // destructor drops the player's reference first for that reason.
        auto client = std::make_shared<Services::BackendClient>(
            s->transport, [w](std::function<void()> fn) { w->dispatcher.Post(std::move(fn)); });
        s->player = PlayerData::Instance();
        // The player has its back-end before the login manager is requested and before any frame
        // can send a check.
        s->player->SetBackend(client);
        s->login = LoginManager::Instance();
        return s;
    }

    // Holds backend.sqlite and the device folder; removed after each test.
    std::filesystem::path folder_;
    std::shared_ptr<Services::BackendService> service_;
};

// The first block walks a new player through consent, tutorial and guest sign-in. The second
// restarts with the saved file and must reach the same account with no button pressed.
TEST_F(LoginTest, AFirstStartConsentsPlaysTheTutorialAndSignsInAsGuest) {
    std::string account;
    {
        auto s = Launch("KR");
        EXPECT_TRUE(s->login->IsFirstLogin());
        ASSERT_TRUE(s->Step([&] { return !s->screens.privacyId.empty(); }));
        EXPECT_EQ(s->screens.privacyId, "Privacy_KR");
        EXPECT_EQ(s->screens.privacyRegion, "KR");
        EXPECT_EQ(s->connection.tutorials, 0);
        // The tutorial count goes from 0 to 1 within this call, with no frame between, so
        // accepting the consent is what starts it.
        s->screens.accept();
        EXPECT_EQ(s->connection.tutorials, 1);
        // The tutorial brings the player back to the login popup; the guest button:
        s->login->DoGuestLogin();
        ASSERT_TRUE(s->Step([&] { return s->player->IsLoadComplete(); }));
        // Three more seconds exceed the 2-s check interval, so a second load, a second fade-out or
        // a repeated server check would show in the counts below.
        s->Step([] { return false; }, 3.f);
        EXPECT_EQ(s->player->LoadCompleteCount(), 1);
        EXPECT_EQ(s->screens.fadeOuts, 1);
        EXPECT_EQ(s->player->loginType, ELoginType::Guest);
        EXPECT_EQ(s->connection.aiMatchCount, 3);
        account = s->player->PlayfabID();
        EXPECT_FALSE(account.empty());
        // rfind with position 0 can match only at the start, so a result of 0 means the name
        // begins with "Guest".
        EXPECT_EQ(s->player->playerInfoData.name.rfind("Guest", 0), 0u);
        // One server check is enough; the 2-s schedule stopped with its reply.
        EXPECT_EQ(s->login->serverCheckSends, 1);
        // A late server-check reply keeps the session of the sign-in.
        s->login->OnLoginWithPlayFabComplete(Services::LoginResult{});
        EXPECT_TRUE(s->player->backend->IsSignedIn());
        EXPECT_EQ(s->connection.tutorials, 1);
        auto saved = s->world->dataFolder().ReadText("LoginInfo.bytes");
        ASSERT_TRUE(saved);
        // The whole text is compared, so key order and number format count too. Changing the saved
        // layout breaks this check and affects files already on devices.
        EXPECT_EQ(*saved, R"({"isFirstLogin":false,"loginType":3,"Language":10})");
    }
    {
        auto s = Launch("KR");
        EXPECT_FALSE(s->login->IsFirstLogin());
        // Nothing calls a login method here: the saved sign-in type alone has to bring the player
        // in.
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
    // One error line for each refused check, none for the fourth.
    EXPECT_EQ(s->world->log.Count("Login Error : "), 3u);
    // Sent at 0, 2, 4 and 6 s: the fourth answered after six seconds.
    EXPECT_GE(s->world->time.time, 6.f);
    // The half second above six leaves room for the frames between the fourth check and the
    // tutorial, yet rules out a fifth interval.
    EXPECT_LT(s->world->time.time, 6.5f);
    // Five more seconds pass the 8-s and 10-s marks, where further checks would fall if the
    // schedule were still running.
    s->Step([] { return false; }, 5.f);
    EXPECT_EQ(s->transport->serverChecks, 4);
}

// GB becomes the region UK yet shares the EU consent with FR. AF and an empty country both fall
// back to US, which needs no consent.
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
        // Called directly with no frame run, so the server check has no part in the result.
        s->login->CheckRegionAndPrivacy();
        EXPECT_EQ(s->screens.privacyId, c.popup);
        // Tests the first character of the popup name: an empty name expects one tutorial, any
        // other expects none until consent is given.
        EXPECT_EQ(s->connection.tutorials, *c.popup ? 0 : 1);
    }
}

TEST_F(LoginTest, MaintenanceAtTheServerCheckStopsTheStart) {
    auto& content = service_->Content();
    // Set on the service before Launch, so the first check already meets the maintenance state.
    content.SetTitleData("Maintanence", "true");
    content.SetTitleData("MaintanenceSkip", "");
    auto s = Launch("BR");
    ASSERT_TRUE(s->Step([&] { return !s->screens.notices.empty(); }));
    // In BR the tutorial would start without a popup, so an extra second with the count still at 0
    // shows that the start really stopped at the notice.
    s->Step([] { return false; }, 1.f);
    EXPECT_EQ(s->screens.notices[0].message, "popup:SERVER_MAINTANENCE");
    EXPECT_EQ(s->connection.tutorials, 0);
    s->screens.notices[0].onConfirm();
    EXPECT_TRUE(s->device->quitRequested);
}

// One guest account is created, then banned, then deleted, with a fresh start after each change.
// The starts use the guest sign-in saved by the first block.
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
        // The first flag bans the account and the second deletes it. The later call with false,
        // true therefore lifts the ban as well, so that start meets only the deletion.
        ASSERT_TRUE(service_->SetAccountState(account, true, false));
        auto s = Launch("BR");
        ASSERT_TRUE(s->Step([&] { return !s->screens.notices.empty(); }));
        EXPECT_EQ(s->screens.notices[0].message, "popup:PLAYER_BANNED");
        EXPECT_FALSE(s->player->IsLoadComplete());
        // Beyond the missing load, the log shows that the load's completion step was not reached
        // at all.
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

// Signed in as a guest after the tutorial, the load complete.
class ProviderTest : public LoginTest {
protected:
    // The new device id is set before the first frame, so the whole sign-in uses it. EXPECT is
    // used because the ASSERT macros need a function returning void, so a failure here is recorded
    // but the helper carries on.
    std::unique_ptr<Start> GuestAfterTutorial(const std::string& deviceId = "phone-1") {
        auto s = Launch("BR");
        s->device->deviceId = deviceId;
        EXPECT_TRUE(s->Step([&] { return s->connection.tutorials > 0; }));
        // The recording connection only counts tutorials and never plays one, so completion is set
        // by hand.
        s->player->IsTutorialComplete = true;
        s->login->DoGuestLogin();
        EXPECT_TRUE(s->Step([&] { return s->player->IsLoadComplete(); }));
        return s;
    }
    // Sets what the simulated network will report at sign-in: slot 0 is the social network, slot 1
    // the games service. A valid token comes from the back-end itself. An invalid one is the user
    // id with a fixed suffix, so the network sign-in can succeed while the back-end refuses it.
    void SetProfile(Start& s, Services::Social::Network network, const std::string& user,
                    const std::string& name, bool validToken = true) {
        const bool socialNet = network == Services::Social::Network::SocialNetwork;
        auto& p = s.social->profile[socialNet ? 0 : 1];
        p.id = user;
        p.name = name;
        p.pictureUrl = "https://example.com/pic/" + user;
        p.token = validToken ? service_->MakeIdentityToken(socialNet ? "social" : "games", user)
                             : user + ".0123456789abcdef";
    }
    // After the tutorial, no sign-in yet: the login popup is up.
    std::unique_ptr<Start> AtTheLoginPopup() {
        auto s = Launch("BR");
        EXPECT_TRUE(s->Step([&] { return s->connection.tutorials > 0; }));
        s->player->IsTutorialComplete = true;
        return s;
    }
};

// The name has 20 letters, so it is stored as its first nine plus three dots, "ABCDEFGHI...".
TEST_F(ProviderTest, ASocialSignInMakesTheAccountAndTheNextStartFindsIt) {
    std::string account;
    {
        auto s = AtTheLoginPopup();
        SetProfile(*s, Services::Social::Network::SocialNetwork, "fb-1", "ABCDEFGHIJKLMNOPQRST");
        s->login->DoFacebookLogin();
        ASSERT_TRUE(s->Step([&] { return s->player->IsLoadComplete(); }));
        EXPECT_TRUE(s->world->log.Contains("Newly facebook account"));
        EXPECT_EQ(s->player->loginType, ELoginType::Facebook);
        EXPECT_EQ(s->player->playerInfoData.name, "ABCDEFGHI...");
        EXPECT_EQ(s->player->playerInfoData.pictureURL, "https://example.com/pic/fb-1");
        // The picture update has a log line of its own, so it is awaited separately before this
        // start is torn down.
        ASSERT_TRUE(s->Step([&] { return s->world->log.Contains("Update avatar url complete"); }));
        account = s->player->PlayfabID();
    }
    {
        // A silent start by the saved type; this desktop forgets its social sign-in, so it
        // signs in again and is asked to go on with the existing account.
        auto s = Launch("BR");
        // Each Launch creates a new social object, so the profile has to be set again, before the
        // first frame asks for it.
        SetProfile(*s, Services::Social::Network::SocialNetwork, "fb-1", "ABCDEFGHIJKLMNOPQRST");
        ASSERT_TRUE(s->Step([&] { return !s->screens.notices.empty(); }));
        EXPECT_EQ(s->screens.notices[0].message, "popup:ACCOUNT_ALREADY");
        EXPECT_TRUE(s->screens.notices[0].showRefuse);
        // The sign-in waits for this answer; only then does the load of the existing account
        // follow.
        s->screens.notices[0].onConfirm();
        ASSERT_TRUE(s->Step([&] { return s->player->IsLoadComplete(); }));
        EXPECT_EQ(s->player->PlayfabID(), account);
        EXPECT_EQ(s->connection.tutorials, 0);
    }
}

TEST_F(ProviderTest, AGamesServiceSignInAndItsSilentReturn) {
    auto s = AtTheLoginPopup();
    SetProfile(*s, Services::Social::Network::GamesService, "gp-1", "Golfer");
    s->login->DoGoogleLogin();
    ASSERT_TRUE(s->Step([&] { return s->player->IsLoadComplete(); }));
    EXPECT_EQ(s->player->loginType, ELoginType::Google);
    EXPECT_EQ(s->player->playerInfoData.name, "Golfer");
    const std::string account = s->player->PlayfabID();
    // Still signed in to the games service: silent, no popup, the same account.
    s->login->DoSilentLogin();
    // IsLoadComplete already held after the first sign-in, so waiting on it would prove nothing.
    // The count reaching 2 shows that a second load took place.
    ASSERT_TRUE(s->Step([&] { return s->player->LoadCompleteCount() == 2; }));
    EXPECT_EQ(s->player->PlayfabID(), account);
    EXPECT_TRUE(s->screens.notices.empty());
}

// Each case ends without an account. The two networks differ when cancelled: the social network
// returns quietly to the login popup, while the games service shows an error. Success with an
// invalid token means the network agreed but the back-end refused.
TEST_F(ProviderTest, CancelledAndRefusedSignIns) {
    struct Case {
        Services::Social::Network network;
        Services::Social::Outcome outcome;
        bool validToken;
        const char* error;  // nullptr: straight back to the login popup
        int loginPopups;    // shown again (a refused token leaves the login popup up)
    } cases[] = {
        {Services::Social::Network::SocialNetwork, Services::Social::Outcome::Cancelled, true,
         nullptr, 1},
        {Services::Social::Network::SocialNetwork, Services::Social::Outcome::Success, false,
         "popup:ERROR_FACEBOOK_FAILED", 0},
        {Services::Social::Network::SocialNetwork, Services::Social::Outcome::Failed, true,
         "popup:ERROR_FACEBOOK_FAILED", 1},
        {Services::Social::Network::GamesService, Services::Social::Outcome::Success, false,
         "popup:ERROR_GOOGLE_FAILED", 1},
        {Services::Social::Network::GamesService, Services::Social::Outcome::Cancelled, true,
         "popup:ERROR_GOOGLE_FAILED", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.network) << "/"
                                        << static_cast<int>(c.outcome) << "/" << c.validToken);
        // No case saves a sign-in type, so the next one starts at the login popup again although
        // all share one device folder.
        auto s = AtTheLoginPopup();
        SetProfile(*s, c.network, "user-x", "X", c.validToken);
        // Same slots as in SetProfile; set before the login call, which reads the outcome.
        s->social->outcome[c.network == Services::Social::Network::SocialNetwork ? 0 : 1] =
            c.outcome;
        if (c.network == Services::Social::Network::SocialNetwork)
            s->login->DoFacebookLogin();
        else
            s->login->DoGoogleLogin();
        // A fixed time is used instead of a condition, because one case shows no error to wait
        // for.
        s->Step([] { return false; }, 1.f);
        EXPECT_FALSE(s->player->IsLoadComplete());
        if (c.error) {
            // ASSERT, because the next lines index the first popup and would read past an empty
            // list.
            ASSERT_EQ(s->screens.errorPopups.size(), 1u);
            EXPECT_EQ(s->screens.errorPopups[0].message, c.error);
            // Confirmed before the login popups are counted, so one that returns on confirmation
            // is included.
            s->screens.errorPopups[0].onConfirm();
        } else {
            EXPECT_TRUE(s->screens.errorPopups.empty());
        }
        EXPECT_EQ(s->screens.loginPopups, c.loginPopups);
        EXPECT_EQ(s->login->loginInfo->loginType, ELoginType::None);
    }
}

// Linking keeps the guest's account and progress but changes how it is reached: afterwards the
// social identity leads to it and the device id does not.
TEST_F(ProviderTest, LinkingTheSocialNetworkToAGuest) {
    auto s = GuestAfterTutorial();
    const std::string account = s->player->PlayfabID();
    SetProfile(*s, Services::Social::Network::SocialNetwork, "fb-link", "Linked Name");
    bool linked = false;
    s->login->DoFacebookLink([&](bool ok) { linked = ok; });
    // Both conditions are needed, as the link callback and the second load are separate events.
    ASSERT_TRUE(s->Step([&] { return linked && s->player->LoadCompleteCount() == 2; }));
    EXPECT_EQ(s->player->PlayfabID(), account);
    EXPECT_EQ(s->player->loginType, ELoginType::Facebook);
    // Read back from the file rather than from memory, since the next start depends on what was
    // written.
    EXPECT_EQ(LoginInfo::FromJson(*s->world->dataFolder().ReadText("LoginInfo.bytes"))->loginType,
              ELoginType::Facebook);
    ASSERT_TRUE(s->Step([&] { return s->world->log.Contains("Unlink Android Device : phone-1"); }));
    // The device id no longer leads to the account.
    bool refused = false;
    // The device is now unknown, and with false as second argument the expected answer is
    // AccountNotFound. The success callback is empty, so if the sign-in worked, refused would stay
    // false and the wait below would run out and fail.
    s->player->backend->LoginWithDeviceId(
        "phone-1", false, {}, [](const Services::LoginResult&) {},
        [&](const Services::BackendError& e) {
            refused = e.code == Services::BackendErrorCode::AccountNotFound;
        });
    EXPECT_TRUE(s->Step([&] { return refused; }));
}

TEST_F(ProviderTest, AnIdentityAnotherAccountHoldsIsNotLinked) {
    {
        auto a = AtTheLoginPopup();
        SetProfile(*a, Services::Social::Network::SocialNetwork, "fb-taken", "A");
        a->login->DoFacebookLogin();
        ASSERT_TRUE(a->Step([&] { return a->player->IsLoadComplete(); }));
    }
    // Clears the first player's saved sign-in, so the next start begins as a new one. The accounts
    // stay, as the database is outside the device folder. Together with the id "phone-2" this
    // stands for another phone.
    std::filesystem::remove(folder_ / "device" / "LoginInfo.bytes");
    auto b = GuestAfterTutorial("phone-2");
    const std::string account = b->player->PlayfabID();
    SetProfile(*b, Services::Social::Network::SocialNetwork, "fb-taken", "A");
    bool linked = false;
    b->login->DoFacebookLink([&](bool ok) { linked = ok; });
    // The popup offers a choice, but the test answers neither way, so the checks below describe
    // the state while it is open: still the guest account, not linked, and the waiting screen
    // gone.
    ASSERT_TRUE(b->Step([&] { return !b->screens.errorPopups.empty(); }));
    EXPECT_EQ(b->screens.errorPopups[0].message, "popup:ACCOUNT_ALREADY");
    EXPECT_EQ(b->screens.errorPopups[0].title, "popup:ERROR_LOGIN_TITLE");
    EXPECT_TRUE(b->screens.errorPopups[0].showRefuse);
    EXPECT_FALSE(linked);
    EXPECT_FALSE(b->screens.waitingShown);
    EXPECT_EQ(b->player->PlayfabID(), account);
    EXPECT_EQ(b->login->loginInfo->loginType, ELoginType::Guest);
}

TEST_F(ProviderTest, ASecondLinkIsRefusedOnTheDevice) {
    auto s = GuestAfterTutorial();
    SetProfile(*s, Services::Social::Network::SocialNetwork, "fb-own", "Own");
    bool linked = false;
    s->login->DoFacebookLink([&](bool ok) { linked = ok; });
    ASSERT_TRUE(s->Step([&] { return linked; }));
    // The next sign-in reply lists the social identity.
    s->login->DoFacebookSilentLogin();
    ASSERT_TRUE(s->Step([&] { return s->login->bFacebookLogined; }));
    // Drops notices from the steps above, so the two counted below can come only from the two link
    // calls.
    s->screens.notices.clear();
    // The refusal has to work with an empty callback. It also comes at once, as no frame runs
    // before the check.
    s->login->DoFacebookLink(nullptr);
    // The other provider is refused as well: one linked identity is enough to block both.
    s->login->DoGoogleLink();
    ASSERT_EQ(s->screens.notices.size(), 2u);
    for (const auto& n : s->screens.notices) EXPECT_EQ(n.message, "popup:POPUP_ALREADY_LINKED");
}

// Tests the limit from both sides: 12 characters stay as they are, while 13 are cut to the first
// nine plus three dots, 12 again. CheckName is static, so no world or service is needed.
TEST(LoginNames, LongNamesAreShortened) {
    EXPECT_EQ(LoginManager::CheckName("TwelveChars!"), "TwelveChars!");
    EXPECT_EQ(LoginManager::CheckName("ThirteenChars"), "ThirteenC...");
}

}  // namespace
}  // namespace AccountTest
