// Two devices, two accounts, one back-end and one relay: a friend-match invitation from
// the inviter's profile button to the invitee inside the inviter's relay match.
#include "game/account/AccountConnection.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LocalBackendTransport.h"
#include "services/relay/LocalRelay.h"
#include "services/relay/RelayClient.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

// The connection manager's friend-match side over the relay, as far as these tests need
// it: the inviter hosts "{id}-FriendMatch", the invitee joins the match of that name.
class RelayFriendConnection : public AccountConnection {
public:
    // The client gets a link of its own to the shared relay; both devices' links lead to the same
    // LocalRelay, which is how the invitee can find the inviter's match.
    RelayFriendConnection(Engine::World& world, Services::LocalRelay& relay)
        : world_(world), relay_(world, relay.CreateLink()) {
        relay_.Start();
    }
    // Goes busy and sets WaitMatch before the match exists. The relay answers through a callback,
    // so a test waits for match to be filled, not for this call to return.
    void StartFriendMatch() override {
        // A second call while busy does nothing, so the same name is not hosted twice.
        if (!idle) return;
        idle = false;
        PlayerData* player = PlayerData::Instance();
        player->UpdatePlayerState(EPlayerState::WaitMatch, {});
        Services::RelayCreateRequest create;
        // An id "A1" hosts "A1-FriendMatch"; OnJoinedFriendMatch appends the same suffix to its
        // filter, so the two must change together.
        create.name = player->PlayfabID() + "-FriendMatch";
        relay_.CreateMatch(
            create, [this](const Services::RelayError& e, const Services::RelayCurrentMatch& m) {
                // On an error match stays empty and idle stays false; the test then fails when its
                // wait runs out.
                if (e.Ok()) match = m;
            });
    }
    // Takes the inviter's bare id and works in two replies: the list gives the networkId, the join
    // gives the match. Unlike StartFriendMatch it does not look at idle first.
    void OnJoinedFriendMatch(const std::string& nameFilter) override {
        idle = false;
        PlayerData::Instance()->UpdatePlayerState(EPlayerState::WaitMatch, {});
        Services::RelayListRequest list;
        list.nameFilter = nameFilter + "-FriendMatch";
        relay_.ListMatches(list, [this](const Services::RelayError& e,
                                        const std::vector<Services::RelayMatchInfo>& found) {
            if (!e.Ok()) return;
            for (const auto& m : found) {
                // One member means a host still waiting alone; an empty or already paired match is
                // passed over.
                if (m.currentSize != 1) continue;
                Services::RelayJoinRequest join;
                join.networkId = m.networkId;
                relay_.JoinMatch(join, [this](const Services::RelayError& je,
                                              const Services::RelayCurrentMatch& cm) {
                    if (je.Ok()) match = cm;
                });
                // Stops at the first match that fits, whether or not the join succeeds. With none
                // that fits, no join is sent and match stays empty.
                return;
            }
        });
    }
    bool IsNetworkIdle() override { return idle; }

    bool idle = true;
    std::optional<Services::RelayCurrentMatch> match;

private:
    Engine::World& world_;
    Services::RelayClient relay_;
};

// One device: its World, screens, connection manager and signed-in account mirror.
struct Device {
    // Signs in and names the account before returning, so the caller can use player's id at once.
    // The scope makes PlayerData::Instance() give this device's own mirror and not the other
    // device's.
    Device(const std::string& id, const std::string& name,
           std::shared_ptr<Services::BackendService> service, Services::LocalRelay& relay) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        Engine::World::Scope scope(world);
        AccountScreens::Register(world, screens);
        connection = std::make_unique<RelayFriendConnection>(world, relay);
        AccountConnection::Register(world, *connection);
        // Replies are posted to this world's dispatcher and so need the world to run; that is why
        // each request below is followed by a RunUntil. The lambda holds this, so a Device must
        // stay at its address.
        client = std::make_shared<Services::BackendClient>(
            std::make_shared<Services::LocalBackendTransport>(std::move(service)),
            [this](std::function<void()> fn) { world.dispatcher.Post(std::move(fn)); });
        bool signedIn = false;
        client->LoginWithCustomId(
            id, true, {}, [&](const Services::LoginResult&) { signedIn = true; },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        world.RunUntil([&] { return signedIn; }, 2.f);
        bool named = false;
        client->UpdateDisplayName(
            name, [&](const std::string&) { named = true; },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        world.RunUntil([&] { return named; }, 2.f);
        player = PlayerData::Instance();
        // The login above went straight through the client, so the mirror is filled by hand with
        // the client, id, name and login type.
        player->SetBackend(client);
        player->SetPlayfabID(client->PlayerId());
        player->playerInfoData.name = name;
        player->loginType = ELoginType::Guest;
    }
    // Drops the player's share of the client while the world still exists, since the client posts
    // into that world's dispatcher.
    ~Device() {
        Engine::World::Scope scope(world);
        player->backend.reset();
    }
    // Adds the friend in one direction; SetUp calls it on both devices to make the friendship
    // mutual.
    void Befriend(const std::string& otherId) {
        bool added = false;
        client->AddFriend(
            otherId, [&](const Services::Empty&) { added = true; },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        world.RunUntil([&] { return added; }, 2.f);
    }

    // Members are destroyed in reverse order: the client and connection go before the world they
    // refer to, and the screens registered with that world go after it.
    FakeScreens screens;
    Engine::World world;
    std::unique_ptr<RelayFriendConnection> connection;
    std::shared_ptr<Services::BackendClient> client;
    PlayerData* player = nullptr;
};

// Both devices share one service and one relay but keep separate worlds, so whatever passes
// between them goes through those two.
class FriendMatchInvitationTest : public testing::Test {
protected:
    void SetUp() override {
        // The settings must be filled before the service is built from them.
        folder_.Use(settings);
        service = std::make_shared<Services::BackendService>(settings);
        std::string error;
        ASSERT_TRUE(service->Start(&error)) << error;
        inviter = std::make_unique<Device>("inviter", "Alice-B", service, relay);
        invitee = std::make_unique<Device>("invitee", "Bob", service, relay);
        inviter->Befriend(invitee->player->PlayfabID());
        invitee->Befriend(inviter->player->PlayfabID());
    }
    // Both devices step together, frame by frame.
    bool Run(const std::function<bool()>& done, float seconds) {
        // Time is simulated: 2 seconds are about 60 rounds of 1/30 s. The condition is tested
        // before each round and once more after the last. A condition that is never true simply
        // lets the time pass.
        for (float t = 0; t < seconds; t += 1.f / 30.f) {
            if (done()) return true;
            inviter->world.Step(1.f / 30.f);
            invitee->world.Step(1.f / 30.f);
        }
        return done();
    }
    // Runs f with the device's world current, which account code needs when it reaches for
    // PlayerData::Instance().
    template <class F>
    void On(Device& d, F&& f) {
        Engine::World::Scope scope(d.world);
        f(*d.player);
    }

    Services::BackendServiceSettings settings;
    std::shared_ptr<Services::BackendService> service;
    Services::LocalRelay relay;
    std::unique_ptr<Device> inviter, invitee;

private:
    BackendPaths::DataFolder folder_;
};

TEST_F(FriendMatchInvitationTest, TheInviteeSeesTheInvitationOnceAndJoinsTheInvitersMatch) {
    On(*inviter, [](PlayerData& p) { p.GetFriendList(); });
    On(*invitee, [](PlayerData& p) { p.StartUpdateFriendMatched(); });
    const std::string inviteeId = invitee->player->PlayfabID();
    const std::string inviterId = inviter->player->PlayfabID();
    // The friend list has to arrive before the invitation is sent from it.
    ASSERT_TRUE(Run([&] { return inviter->player->IsFriend(inviteeId); }, 2.f));

    // The profile popup's match button: the invitation, then the hosted match.
    On(*inviter, [&](PlayerData& p) { p.DoFriendMatchRequest(inviteeId); });
    ASSERT_TRUE(Run([&] { return inviter->connection->match.has_value(); }, 2.f));
    EXPECT_TRUE(inviter->connection->match->isHost);
    EXPECT_EQ(inviter->player->playerState, EPlayerState::WaitMatch);

    // The poll asks every 10 s; the first answer carries the invitation, later ones none.
    ASSERT_TRUE(Run([&] { return !invitee->screens.invitations.empty(); }, 11.f));
    EXPECT_EQ(invitee->screens.invitations, std::vector<std::string>{"Alice"});  // to its "-"
    EXPECT_EQ(invitee->player->matchedFriendId, inviterId);
    // 21 seconds leave room for two more polls 10 s apart; with the first that makes the three
    // sends expected below, while the popup count stays at one.
    Run([] { return false; }, 21.f);
    EXPECT_EQ(invitee->screens.invitations.size(), 1u);
    EXPECT_GE(invitee->player->SendCount("GetFriendMatchedInfo"), 3);

    // Yes: the inviter's presence is read, it waits, and the invitee joins its match.
    invitee->screens.acceptInvitation();
    ASSERT_TRUE(Run([&] { return invitee->connection->match.has_value(); }, 3.f));
    EXPECT_EQ(invitee->connection->match->networkId, inviter->connection->match->networkId);
    EXPECT_FALSE(invitee->connection->match->isHost);
    EXPECT_EQ(invitee->player->SendCount("GetFriendState"), 1);
    // Joining uses the invitation up and ends the polling.
    EXPECT_TRUE(invitee->player->matchedFriendId.empty());
    EXPECT_FALSE(invitee->player->IsPollingFriendMatch());
    EXPECT_TRUE(invitee->screens.notices.empty());
}

TEST_F(FriendMatchInvitationTest, AnInviterWhoNoLongerWaitsIsNotJoined) {
    const std::string inviteeId = invitee->player->PlayfabID();
    const std::string inviterId = inviter->player->PlayfabID();
    On(*inviter, [&](PlayerData& p) { p.DoFriendMatchRequest(inviteeId); });
    ASSERT_TRUE(Run([&] { return inviter->connection->match.has_value(); }, 2.f));
    // An invitation that comes while the invitee is busy is kept without a popup.
    invitee->connection->idle = false;
    // Asks once directly, without starting the 10 s poll.
    On(*invitee, [](PlayerData& p) { p.GetFriendMatchedInfo(); });
    ASSERT_TRUE(Run([&] { return !invitee->player->matchedFriendId.empty(); }, 2.f));
    EXPECT_TRUE(invitee->screens.invitations.empty());

    // Neither state is WaitMatch, so both rounds must refuse. The second round works because the
    // first leaves matchedFriendId in place.
    for (EPlayerState gone : {EPlayerState::PlayGame, EPlayerState::Quit}) {
        bool published = false;
        On(*inviter, [&](PlayerData& p) { p.UpdatePlayerState(gone, [&] { published = true; }); });
        ASSERT_TRUE(Run([&] { return published; }, 2.f));
        // Without this the second round would see the first round's notice and not wait for its
        // own.
        invitee->screens.notices.clear();
        // Called directly because no popup was shown that could be accepted.
        On(*invitee, [](PlayerData& p) { p.OnJoinFriendMatch(); });
        ASSERT_TRUE(Run([&] { return !invitee->screens.notices.empty(); }, 2.f)) << ToString(gone);
        EXPECT_EQ(invitee->screens.notices[0].message, "popup:DISCONNECT_PLAYER");
        EXPECT_FALSE(invitee->connection->match.has_value());
        EXPECT_EQ(invitee->player->matchedFriendId, inviterId);  // kept for another try
    }
}

TEST_F(FriendMatchInvitationTest, OnlyAFriendCanBeInvited) {
    // A third account nobody befriended invites the invitee: the server keeps nothing,
    // though the inviter still hosts its match.
    auto stranger = std::make_unique<Device>("stranger", "Eve", service, relay);
    On(*stranger, [&](PlayerData& p) { p.DoFriendMatchRequest(invitee->player->PlayfabID()); });
    // Run steps the inviter and invitee but not this third device, so it is stepped here by hand,
    // for 2 simulated seconds at most.
    for (float t = 0; t < 2.f && !stranger->connection->match; t += 1.f / 30.f)
        stranger->world.Step(1.f / 30.f);
    EXPECT_TRUE(stranger->connection->match.has_value());
    On(*invitee, [](PlayerData& p) { p.GetFriendMatchedInfo(); });
    // Nothing is expected to arrive, so the whole second must pass before the checks mean
    // anything.
    Run([] { return false; }, 1.f);
    EXPECT_TRUE(invitee->player->matchedFriendId.empty());
    EXPECT_TRUE(invitee->screens.invitations.empty());
}

}  // namespace
}  // namespace AccountTest
