/*
 * Checks how players get into the backend and what their session then allows: sign-in by device,
 * social token or games service code, linking and unlinking, expiry, and the checks on name and
 * avatar. A test starts the service, creates clients and makes calls through Run, which turns a
 * pair of success and error callbacks into one result holding a value or an error. Signing in
 * gives the client a session ticket that its later calls depend on. Every test runs both in
 * process and over HTTP, so the two paths must give the same answers, error codes included.
 */
#include "tests/common/BackendFixture.h"

namespace BackendTest {
namespace {

class BackendAccountTest : public BackendFixture {};

TEST_P(BackendAccountTest, FirstSignInCreatesTheAccountAndTheNextFindsIt) {
    StartService();
    BackendClient& first = NewClient();
    LoginInfoRequest info;
    // The extra data asked for here comes back with the sign-in reply itself, in optional fields
    // that are checked before they are read.
    info.titleData = true;
    info.titleDataKeys = {"CommonData"};
    info.accountInfo = true;
    auto created = Run<LoginResult>(
        [&](auto ok, auto err) { first.LoginWithDeviceId("device-1", true, info, ok, err); });
    ASSERT_TRUE(created.Ok());
    EXPECT_TRUE(created.value->newlyCreated);
    EXPECT_FALSE(created.value->playerId.empty());
    EXPECT_TRUE(first.IsSignedIn());
    ASSERT_TRUE(created.value->titleData);
    // One key was named in the request, so one entry must come back and not the whole title data.
    EXPECT_EQ(created.value->titleData->size(), 1u);
    EXPECT_NE(created.value->titleData->at("CommonData").find("aiMatchCount"), std::string::npos);
    ASSERT_TRUE(created.value->accountInfo);
    EXPECT_TRUE(created.value->accountInfo->hasDeviceId);

    // A new client shares no state with the first, so the account can only have been found by the
    // service. Creation is switched off to rule out a second account.
    BackendClient& second = NewClient();
    auto found = Run<LoginResult>(
        [&](auto ok, auto err) { second.LoginWithDeviceId("device-1", false, {}, ok, err); });
    ASSERT_TRUE(found.Ok());
    EXPECT_FALSE(found.value->newlyCreated);
    EXPECT_EQ(found.value->playerId, created.value->playerId);
    // Each sign-in gets a ticket of its own, even for the same player.
    EXPECT_NE(found.value->sessionTicket, created.value->sessionTicket);
}

TEST_P(BackendAccountTest, SignInWithoutCreateFindsNoAccount) {
    StartService();
    BackendClient& c = NewClient();
    auto r = Run<LoginResult>(
        [&](auto ok, auto err) { c.LoginWithDeviceId("unknown-device", false, {}, ok, err); });
    EXPECT_EQ(r.Code(), BackendErrorCode::AccountNotFound);
    EXPECT_EQ(r.error->name, "AccountNotFound");
    // The status is expected on the in-process path as well, although no HTTP takes place there.
    EXPECT_EQ(r.error->httpStatus, 404);
    EXPECT_FALSE(c.IsSignedIn());
}

TEST_P(BackendAccountTest, DeletedAndBannedAccountsCannotSignIn) {
    StartService();
    struct Case {
        bool banned, deleted;
        BackendErrorCode expected;
    } cases[] = {{false, true, BackendErrorCode::AccountDeleted},
                 {true, false, BackendErrorCode::AccountBanned}};
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own device, device-state-0 and device-state-1, so the state set for
        // one account cannot affect the other.
        const std::string device = "device-state-" + std::to_string(n++);
        BackendClient& client = SignedInClient(device);
        // The state changes after the sign-in, so the client holds a ticket that was issued while
        // the account was still in order. Both that ticket and a new sign-in must then be refused.
        ASSERT_TRUE(service->SetAccountState(client.PlayerId(), c.banned, c.deleted));
        auto r = Run<LoginResult>(
            [&](auto ok, auto err) { client.LoginWithDeviceId(device, false, {}, ok, err); });
        EXPECT_EQ(r.Code(), c.expected);
        // The session of before is no good any more either.
        auto data =
            Run<UserDataResult>([&](auto ok, auto err) { client.GetUserData("", {}, ok, err); });
        EXPECT_FALSE(data.Ok());
    }
}

TEST_P(BackendAccountTest, RequestsWithoutAValidSessionAreRefused) {
    StartService();
    BackendClient& signedIn = SignedInClient("device-session");
    struct Case {
        const char* what;
        std::string ticket;
    } cases[] = {{"missing", ""}, {"made up", std::string(64, 'a')}, {"truncated", "abc"}};
    for (const auto& c : cases) {
        // Raw sends the request without going through a client, which lets the test choose the
        // ticket itself.
        BackendReply reply = Raw({"GetUserData", c.ticket, "{}"});
        EXPECT_EQ(reply.httpStatus, 401) << c.what;
        EXPECT_NE(reply.body.find("NotAuthenticated"), std::string::npos) << c.what;
    }
    // A client that forgot its credentials is refused too.
    signedIn.ForgetCredentials();
    auto r = Run<UserDataResult>([&](auto ok, auto err) { signedIn.GetUserData("", {}, ok, err); });
    EXPECT_EQ(r.Code(), BackendErrorCode::NotAuthenticated);
}

TEST_P(BackendAccountTest, SessionsRunOut) {
    // The lifetime has to be set before the service starts with these settings.
    settings.sessionLifetimeSeconds = 60;
    StartService();
    BackendClient& c = SignedInClient("device-expiry");
    // Moves the test's clock one second past the lifetime of 60; no real waiting is needed.
    now += std::chrono::seconds(61);
    auto r = Run<UserDataResult>([&](auto ok, auto err) { c.GetUserData("", {}, ok, err); });
    EXPECT_EQ(r.Code(), BackendErrorCode::NotAuthenticated);
}

TEST_P(BackendAccountTest, SocialIdentityLinksOnceAndSignsIn) {
    StartService();
    // The service makes the token itself, so it carries a signature that the service will accept.
    const std::string token = service->MakeIdentityToken("social", "friend-42");
    BackendClient& owner = SignedInClient("device-owner");
    auto link = Run<Empty>([&](auto ok, auto err) { owner.LinkSocialToken(token, ok, err); });
    ASSERT_TRUE(link.Ok());

    BackendClient& other = SignedInClient("device-other");
    // The two refusals differ. Here the identity already belongs to another player; further down
    // the player already has a social identity and tries to add a second one.
    auto claimed = Run<Empty>([&](auto ok, auto err) { other.LinkSocialToken(token, ok, err); });
    EXPECT_EQ(claimed.Code(), BackendErrorCode::LinkedAccountAlreadyClaimed);

    const std::string second = service->MakeIdentityToken("social", "friend-43");
    auto again = Run<Empty>([&](auto ok, auto err) { owner.LinkSocialToken(second, ok, err); });
    EXPECT_EQ(again.Code(), BackendErrorCode::AccountAlreadyLinked);

    BackendClient& fresh = NewClient();
    // Creation is off, so this sign-in can succeed only by finding the account that the token was
    // linked to.
    auto login = Run<LoginResult>(
        [&](auto ok, auto err) { fresh.LoginWithSocialToken(token, false, {}, ok, err); });
    ASSERT_TRUE(login.Ok());
    EXPECT_EQ(login.value->playerId, owner.PlayerId());
}

TEST_P(BackendAccountTest, ForgedIdentityTokensAreRefused) {
    StartService();
    const std::string good = service->MakeIdentityToken("games", "player-7");
    // Builds a token the way the service lays it out: the player id, a dot, and a hex HMAC over
    // the kind and id joined by a colon, here "games:player-7". Only the key differs from a good
    // token.
    auto signedWith = [](const std::string& key) {
        return "player-7." + Crypto::HmacSha256Hex(key, "games:player-7");
    };
    // After the two wrong keys come a good token of another kind, which fails because the kind is
    // part of the signed text, an id without a signature, and player-8 with the signature made for
    // player-7.
    const std::string forged[] = {
        signedWith("another key"),
        // The key every copy of the game once shared.
        signedWith("golf-local-identity-key"), service->MakeIdentityToken("social", "player-7"),
        "player-7", "player-8" + good.substr(good.find('.'))};
    for (const auto& token : forged) {
        BackendClient& c = NewClient();
        // Creation is allowed here, so a refusal cannot be put down to a missing account.
        auto r = Run<LoginResult>(
            [&](auto ok, auto err) { c.LoginWithGamesServiceCode(token, true, {}, ok, err); });
        EXPECT_EQ(r.Code(), BackendErrorCode::InvalidParams) << token;
    }
}

TEST_P(BackendAccountTest, UnlinkedDeviceNoLongerLeadsToTheAccount) {
    StartService();
    BackendClient& c = SignedInClient("device-unlink");
    auto unlink =
        Run<Empty>([&](auto ok, auto err) { c.UnlinkDeviceId("device-unlink", ok, err); });
    ASSERT_TRUE(unlink.Ok());
    // Uses a new client because c keeps its session after unlinking, and needs it for the call
    // further down.
    BackendClient& again = NewClient();
    auto r = Run<LoginResult>(
        [&](auto ok, auto err) { again.LoginWithDeviceId("device-unlink", false, {}, ok, err); });
    EXPECT_EQ(r.Code(), BackendErrorCode::AccountNotFound);
    // Another player's device cannot be unlinked from here.
    BackendClient& b = SignedInClient("device-b");
    // The answer is the same as for an unknown device, so the caller does not learn that it
    // belongs to someone else.
    auto foreign = Run<Empty>([&](auto ok, auto err) { c.UnlinkDeviceId("device-b", ok, err); });
    EXPECT_EQ(foreign.Code(), BackendErrorCode::AccountNotFound);
    EXPECT_TRUE(b.IsSignedIn());
}

TEST_P(BackendAccountTest, DisplayNameAndAvatarAreChecked) {
    StartService();
    BackendClient& c = SignedInClient("device-name");
    // Covers a plain name, an empty one, one of 26 characters, which is too long, and one given as
    // UTF-8 bytes outside ASCII, which must be accepted.
    struct Case {
        std::string name;
        bool ok;
    } names[] = {{"Guest1234", true},
                 {"", false},
                 {std::string(26, 'x'), false},
                 {"\xea\xb3\xa8\xed\x94\x84", true}};
    for (const auto& n : names) {
        auto r = Run<std::string>([&](auto ok, auto err) { c.UpdateDisplayName(n.name, ok, err); });
        EXPECT_EQ(r.Ok(), n.ok) << n.name;
    }
    // A file address is refused while the https address below is accepted.
    auto bad =
        Run<Empty>([&](auto ok, auto err) { c.UpdateAvatarUrl("file:///etc/passwd", ok, err); });
    EXPECT_EQ(bad.Code(), BackendErrorCode::InvalidParams);
    auto good = Run<Empty>(
        [&](auto ok, auto err) { c.UpdateAvatarUrl("https://example.com/me.png", ok, err); });
    EXPECT_TRUE(good.Ok());
    auto info = Run<AccountInfo>([&](auto ok, auto err) { c.GetAccountInfo(ok, err); });
    ASSERT_TRUE(info.Ok());
    // The last accepted name is the one that stays, and it must come back byte for byte.
    EXPECT_EQ(info.value->titleDisplayName, "\xea\xb3\xa8\xed\x94\x84");
    EXPECT_EQ(info.value->avatarUrl, "https://example.com/me.png");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, BackendAccountTest,
                         testing::Values(Path::InProcess, Path::Http), PathName);

}  // namespace
}  // namespace BackendTest
