/*
 * Runs the exchange of profiles, items and in-match messages between two devices, with scripted
 * accounts, catalog and picture downloads. Exchange prepares both worlds before they join; after
 * that each device sends its profile and item record, checks what it gets, fetches the picture and
 * fills its screens and golfers, which leads to Ready. Messages builds on a running game and sends
 * single commands (client to host) and remote calls (host to client). Other tests feed in forged
 * or impossible records and check that a refusal is logged and the earlier state stays.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/net/MessageEnvelope.h"
#include "engine/net/NetworkConnection.h"
#include "engine/ui/Image.h"
#include "game/core/EmoticonBubbles.h"
#include "game/core/MatchCatalog.h"
#include "game/ui/GameHUD.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIBallList.h"
#include "game/ui/UIEmoticon.h"
#include "game/net/ProfilePictures.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIRewardScreen.h"
#include "services/backend/PortraitPictures.h"
#include "services/http/FakeHttpClient.h"
#include "tests/common/MatchFixture.h"

using namespace MatchFixture;
using Engine::Net::MessageEnvelope;
using Engine::Net::MessageType;
using Engine::Net::NetworkWriter;

namespace {

// An account with a profile, equipped items and a bag of balls.
struct ProfileAccount : RecordingMatchAccount {
    // The fields below are plain settings: a test writes them before joining, and the overrides
    // hand them to the game.
    PlayerInfo info;
    int coin = 0;
    std::string avatar, tee, driver, ball;
    std::optional<std::string> driverLevel;
    std::vector<std::string> balls;

    PlayerInfo GetPlayerInfoData() const override { return info; }
    int GetCoin() const override { return coin; }
    std::string GetSelectItemId(int category) const override {
        // A category without a field here gives an empty id, the same answer as one in which
        // nothing is selected.
        switch (category) {
            case 1:
                return avatar;
            case 2:
                return ball;
            case 3:
                return driver;
            case 5:
                return tee;
            default:
                return {};
        }
    }
    std::string GetDefaultBallId() override { return "ball_default"; }
    std::string GetDefaultDriverId() const override { return "driver_default"; }
    std::optional<std::string> GetHeldItemCustomData(int category, const std::string& id,
                                                     const std::string& key) const override {
        // Only the selected driver has an upgrade level, and only under this key. With driverLevel
        // unset the answer is nullopt, as for a driver the account does not hold.
        if (category == 3 && id == driver && key == "ul") return driverLevel;
        return std::nullopt;
    }
    std::vector<std::string> GetInventoryBallIds() const override { return balls; }
};

// A catalog that knows the test's items.
struct ItemCatalog : MatchCatalog {
    // Item checks rest on this set: an id outside it has no display name and counts as unknown,
    // which is how made-up ids such as "ball_forged" come to be refused.
    std::set<std::string> ids = {"ball_default", "driver_default", "ball_long",  "ball_wind",
                                 "driver_gold",  "driver_iron",    "avatar_amy", "avatar_ben",
                                 "tee_red",      "tee_blue"};
    std::optional<std::string> GetCatalogDisplayName(const std::string& id) const override {
        if (!ids.count(id)) return std::nullopt;
        return id;
    }
    std::string GetCatalogCustomData(const std::string& id, const std::string& key) const override {
        return key == "imagename" && id.starts_with("ball_") ? "img_" + id : std::string();
    }
    // The rank becomes part of the name, so a sprite tells which value reached the panel: rank 3
    // gives "frame_3". Flags work the same way with the country code.
    std::string GetPictureFrame(int rank) const override { return "frame_" + std::to_string(rank); }
    std::string GetFlagSprite(const std::string& code) const override { return "flag_" + code; }
};

// Two different addresses, so that a picture or a request count shows whose portrait was fetched.
constexpr const char* kHostPicture = "https://pictures.example/host.png";
constexpr const char* kClientPicture = "https://pictures.example/client.png";
const std::string kPng = Services::PortraitPictures::Portrait(1);
// Looks like a PNG file but is none.
const std::string kBrokenPng("\x89PNG\r\n\x1a\n....", 12);
// A well-formed picture of 8 by 8 pixels with four bytes each, 256 bytes of 255. It can be
// decoded, so its size is the only ground for turning it down.
const std::string kTinyPng = Services::PortraitPictures::Png(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));

// Two devices whose players have their own profiles and items, and whose
// picture downloads are scripted.
struct Exchange : ::testing::Test, DevicePair {
    // Owned by the devices' worlds after Install; valid while those worlds keep the accounts.
    ProfileAccount* hostAccount = nullptr;
    ProfileAccount* clientAccount = nullptr;
    std::shared_ptr<Services::FakeHttpClient> hostHttp =
        std::make_shared<Services::FakeHttpClient>();
    std::shared_ptr<Services::FakeHttpClient> clientHttp =
        std::make_shared<Services::FakeHttpClient>();

    void SetUp() override {
        // Does the same for both devices. The raw pointer has to be taken before the move, which
        // leaves the unique_ptr empty, and d.account is set to it so that the fixture and the
        // tests look at the same account.
        auto make = [](Device& d, std::shared_ptr<Services::FakeHttpClient> http) {
            auto account = std::make_unique<ProfileAccount>();
            ProfileAccount* raw = account.get();
            MatchAccount::Install(d.world, std::move(account));
            d.account = raw;
            MatchCatalog::Install(d.world, std::make_unique<ItemCatalog>());
            // The scripted client has to be in place before the devices join, because downloads
            // start as soon as a profile arrives.
            ProfilePictures::Of(d.world).http = std::move(http);
            return raw;
        };
        hostAccount = make(host, hostHttp);
        clientAccount = make(client, clientHttp);

        // The two players differ in every value that the tests compare, so a profile applied to
        // the wrong side can't pass unnoticed.
        hostAccount->info = {.name = "Hana",
                             .playfabId = "HOST01",
                             .score = 420,
                             .gradeRankNumber = 3,
                             .pictureURL = kHostPicture,
                             .countryCode = "KR"};
        hostAccount->coin = 5000;
        hostAccount->avatar = "avatar_amy";
        hostAccount->tee = "tee_red";
        hostAccount->driver = "driver_gold";
        hostAccount->driverLevel = "4";
        hostAccount->balls = {"ball_long", "ball_wind"};
        hostAccount->ball = "ball_long";

        // No rank and no selected ball are set, so this side covers the defaults: rank 0 and
        // "ball_default".
        clientAccount->info = {.name = "Cole",
                               .playfabId = "CLIENT7",
                               .score = 180,
                               .pictureURL = kClientPicture,
                               .countryCode = "US"};
        // Less than the host's 5000, which lets the stake test tell the two limits apart.
        clientAccount->coin = 900;
        clientAccount->avatar = "avatar_ben";
        clientAccount->tee = "tee_blue";
        clientAccount->driver = "driver_iron";  // not held: level 1
        clientAccount->balls = {"ball_wind"};
    }

    // The participant that stands for the other device's player here.
    static Player* Other(Device& d) { return d.net->GetOtherPlayer(); }
    static Player* Own(Device& d) { return d.net->GetOwnerPlayer(); }
    static UI::UIBallList* BallList(Device& d) {
        return d.world.FindObjectOfType<UI::UIBallList>(true);
    }
    // A filled name is the sign that the other's profile was taken. The participants appear only
    // while stepping, so the pointers are tested before they are used.
    bool ProfilesArrived() {
        return StepUntil([&] {
            return Other(host) && Other(client) && !Other(host)->Info().name.empty() &&
                   !Other(client)->Info().name.empty();
        });
    }
    // Ready is reached only after the items too are exchanged, so this waits for more than
    // ProfilesArrived.
    bool BothPlaying() {
        return StepUntil([&] {
            return host.State() == EGameState::Ready && client.State() == EGameState::Ready;
        });
    }
};

TEST_F(Exchange, BothDevicesTakeTheOthersProfileAndItemsAndTheGameStarts) {
    // Crosswise: the host fetches the client's picture and the client the host's.
    hostHttp->Answer(kClientPicture, Services::FakeHttpClient::Succeed(kPng));
    clientHttp->Answer(kHostPicture, Services::FakeHttpClient::Succeed(kPng));
    ASSERT_TRUE(Join());
    ASSERT_TRUE(ProfilesArrived());

    const PlayerInfo& clientSeen = Other(host)->Info();
    EXPECT_EQ(clientSeen.name, "Cole");
    EXPECT_EQ(clientSeen.playfabId, "CLIENT7");
    EXPECT_EQ(clientSeen.score, 180);
    EXPECT_EQ(clientSeen.countryCode, "US");
    // After a successful download the picture field holds the address itself; otherwise it would
    // name a default picture.
    EXPECT_EQ(clientSeen.picture, kClientPicture);
    const PlayerInfo& hostSeen = Other(client)->Info();
    EXPECT_EQ(hostSeen.name, "Hana");
    EXPECT_EQ(hostSeen.gradeRankNumber, 3);
    EXPECT_EQ(hostSeen.picture, kHostPicture);
    // Each device's own participant carries its own account's profile.
    EXPECT_EQ(Own(host)->Info().name, "Hana");
    EXPECT_EQ(Own(client)->Info().name, "Cole");
    // One request per device: the screens that show the picture later must not fetch it again.
    EXPECT_EQ(hostHttp->CountFor(kClientPicture), 1u);
    EXPECT_EQ(clientHttp->CountFor(kHostPicture), 1u);

    ASSERT_TRUE(BothPlaying());
    struct Side {
        Device& d;
        std::vector<std::string> otherBalls;
        std::string otherBall, otherDriver, otherLevel, otherAvatar, otherTee;
    };
    // Each row lists what a device should know about its opponent, so the host's row holds the
    // client's items. The client chose no ball and has no driver level, which turn into
    // "ball_default" and "1".
    const Side sides[] = {
        {host, {"ball_wind"}, "ball_default", "driver_iron", "1", "avatar_ben", "tee_blue"},
        {client,
         {"ball_long", "ball_wind"},
         "ball_long",
         "driver_gold",
         "4",
         "avatar_amy",
         "tee_red"},
    };
    for (const Side& s : sides) {
        SCOPED_TRACE(s.d.world.name());
        World::Scope scope(s.d.world);
        UI::UIBallList* list = BallList(s.d);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->listOtherItemId, s.otherBalls);
        EXPECT_EQ(list->GetCurrentItemId(false), s.otherBall);
        UI::GameHUD* hud = s.d.HUD();
        // Own panel first: the host's player is ranked third in Korea, the client's unranked.
        const bool isHost = &s.d == &host;
        // Slot 0 is the device's own player, shown here with the default picture, and slot 1 the
        // opponent with the downloaded one. Flags and frames follow the same order.
        const std::string pictures[] = {"profile_default_0", isHost ? kClientPicture : kHostPicture};
        const std::string flags[] = {isHost ? "flag_KR" : "flag_US", isHost ? "flag_US" : "flag_KR"};
        const std::string frames[] = {isHost ? "frame_3" : "frame_0", isHost ? "frame_0" : "frame_3"};
        for (int slot = 0; slot < 2; ++slot) {
            const UI::GameHUD::ProfileAttribute& panel = hud->profileList[slot];
            EXPECT_EQ(panel.pictureImage->sprite, pictures[slot]) << slot;
            EXPECT_EQ(panel.playerFlag->sprite, flags[slot]) << slot;
            EXPECT_EQ(panel.pictureFrame->sprite, frames[slot]) << slot;
        }
        ASSERT_TRUE(hud->yourUsedDriverInfo);
        EXPECT_EQ(hud->yourUsedDriverInfo->driverId, s.otherDriver);
        EXPECT_EQ(hud->yourUsedDriverInfo->upgradeLevel, s.otherLevel);
        ASSERT_TRUE(hud->avatarComp);
        EXPECT_EQ(hud->avatarComp->otherAvatarId, s.otherAvatar);
        // The record feeds the golfer as well as the screens, so the driver, its level and the tee
        // are checked there once more.
        Golfer* other = s.d.Manager()->GetOtherGolfer();
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->SelectedDriverID(), s.otherDriver);
        EXPECT_EQ(other->selectedDriverLevel(), s.otherLevel);
        EXPECT_EQ(other->SelectedGolfTeeID(), s.otherTee);
        // This device's golfer carries its own items.
        Golfer* own = s.d.OwnGolfer();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->SelectedDriverID(), &s.d == &host ? "driver_gold" : "driver_iron");
        EXPECT_TRUE(Own(s.d)->Ready());
        EXPECT_TRUE(Other(s.d)->Ready());
        // Ordinary records must pass the value checks without a refusal in the log.
        EXPECT_FALSE(s.d.world.log.Contains("refused"));
    }
}

TEST_F(Exchange, AFailedPictureDownloadGivesTheDefaultPictureAndTheGameStillStarts) {
    // Nothing scripted: every download fails to connect.
    clientAccount->info.pictureURL.clear();  // a player without a picture
    // The host's address stays set and fails on the client, while the client's empty one reaches
    // the host; both ways to a default picture run in one match.
    ASSERT_TRUE(Join());
    ASSERT_TRUE(ProfilesArrived());
    // The number tells the two cases apart: "profile_default_0" stands for a picture that could
    // not be loaded, "profile_default_1" for a player who has none.
    EXPECT_EQ(Other(client)->Info().picture, "profile_default_0");
    EXPECT_EQ(Other(client)->Info().name, "Hana");
    EXPECT_TRUE(client.world.log.Contains("profile picture not loaded"));
    // No address, no download: the picture of a player without one.
    EXPECT_EQ(Other(host)->Info().picture, "profile_default_1");
    EXPECT_EQ(hostHttp->RequestCount(), 0u);
    ASSERT_TRUE(BothPlaying());
}

// A picture that cannot be shown gives the first default picture; an address
// that is no web address is never opened.
struct BadPicture {
    // Names the case in the test output; requests is how many downloads the host may start for the
    // address.
    const char* what;
    const char* url;
    Services::HttpResponse answer;
    size_t requests;
};
struct BadPictures : Exchange, ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictures, GiveTheDefaultPicture) {
    const BadPicture& c = GetParam();
    clientAccount->info.pictureURL = c.url;
    // Answers whatever address is asked for. In the "file" case the count of 0 therefore comes
    // from the address being turned down before a request, not from a missing script.
    hostHttp->Answer("*", c.answer);
    ASSERT_TRUE(Join());
    ASSERT_TRUE(ProfilesArrived());
    EXPECT_EQ(hostHttp->RequestCount(), c.requests);
    EXPECT_EQ(Other(host)->Info().picture, "profile_default_0");
    // A bad picture costs only the picture: the rest of the profile is still taken.
    EXPECT_EQ(Other(host)->Info().name, "Cole");
}

// The cases fail at successive stages: the kind of address, the content, the HTTP status, a PNG
// signature with nothing usable behind it, and a decodable picture that is too small.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictures,
    ::testing::Values(
        BadPicture{"file", "file:///etc/passwd", Services::FakeHttpClient::Succeed(kPng), 0},
        BadPicture{"page", kClientPicture, Services::FakeHttpClient::Succeed("<html>login</html>"),
                   1},
        BadPicture{"missing", kClientPicture, Services::FakeHttpClient::Status(404), 1},
        BadPicture{"broken", kClientPicture, Services::FakeHttpClient::Succeed(kBrokenPng), 1},
        BadPicture{"tiny", kClientPicture, Services::FakeHttpClient::Succeed(kTinyPng), 1}),
    [](const auto& info) { return std::string(info.param.what); });

// In an all-in match the host names no map; a client that has none waits for the
// host's choice before it finishes the opponent's profile.
TEST_F(Exchange, AClientWithoutAMapWaitsForTheHostsChoiceBeforeTakingTheProfile) {
    // Set before the host starts, so that its profile goes out without a map name.
    host.net->isAllIn = true;
    {
        World::Scope s(host.world);
        ASSERT_TRUE(host.net->StartMatchHost(network.CreateTransport("match"), kMap, kCourse));
    }
    {
        World::Scope s(client.world);
        // The empty map name is what makes this client wait; with a map of its own it would have
        // no need to.
        ASSERT_TRUE(client.net->StartMatchClient(network.CreateTransport("match"), "", kCourse));
    }
    // ProfilesArrived can't be used here, since the client must not finish the host's profile yet.
    ASSERT_TRUE(StepUntil([&] { return Other(client) && Other(host); }));
    {
        World::Scope s(host.world);
        EXPECT_EQ(Own(host)->BuildProfileSnapshot().mapName, "");  // even though it knows one
    }
    // Long enough for the profile to have crossed, so the name still being empty means that the
    // client holds it back and not that it is on its way.
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_TRUE(Other(client)->Info().name.empty());
    // The host's map choice arrives (here set by hand: the connection manager takes it).
    client.net->matchMapName = kMap;
    ASSERT_TRUE(StepUntil([&] { return !Other(client)->Info().name.empty(); }));
    EXPECT_EQ(Other(client)->Info().name, "Hana");
}

// What the host's connection manager is asked as a client's profile arrives.
struct PairingRecorder : MatchConnection {
    // Keeps the calls as text in the order they come in, so that one comparison checks kind,
    // arguments and sequence.
    std::vector<std::string> calls;
    void SetupMatchInfo(int score, int coin) override {
        calls.push_back("choose " + std::to_string(score) + " " + std::to_string(coin));
    }
    void SetSyncMatchInfo(const std::string& scene, const std::string& map) override {
        calls.push_back("adopt " + scene + " " + map);
    }
    void SetConnectedPlayerProfile(const PlayerInfo& info) override {
        calls.push_back("profile " + info.name);
    }
};

TEST_F(Exchange, TheHostChoosesTheMapForAClientWithoutOneAndElseAdoptsTheClients) {
    {
        World::Scope s(host.world);
        ASSERT_TRUE(host.net->StartMatchHost(network.CreateTransport("match"), kMap, kCourse));
    }
    {
        World::Scope s(client.world);
        ASSERT_TRUE(client.net->StartMatchClient(network.CreateTransport("match"), kMap, kCourse));
    }
    // The regular exchange has to be over before the recorder goes in, or its calls would mix with
    // those of the two records sent below.
    ASSERT_TRUE(ProfilesArrived());
    auto recorder = std::make_unique<PairingRecorder>();
    PairingRecorder* calls = recorder.get();
    // The recorder now gets the match questions on the host, while host.net goes on carrying the
    // packets.
    MatchConnection::Install(host.world, std::move(recorder));
    auto send = [&](const std::string& map, const std::string& scene) {
        World::Scope s(client.world);
        // Starts from the client's real profile and changes only map and scene, so the rest of the
        // record passes the checks.
        ProfileSnapshot p = Own(client)->BuildProfileSnapshot();
        p.mapName = map;
        p.sceneName = scene;
        Own(client)->CmdReciveProfileInfo(p);
    };
    // Without a map the host must choose, from the client's score 180 and coins 900; the second
    // record names one, which the host takes over.
    send("", "");
    send("SunsetBay", "SunsetBay_00");
    // Each record causes two calls: the map is settled on arrival and the profile handed on later.
    // That is why both map calls stand before both profile calls in the expected list.
    ASSERT_TRUE(StepUntil([&] { return calls->calls.size() >= 4; }, 400));
    EXPECT_EQ(calls->calls,
              (std::vector<std::string>{"choose 180 900", "adopt SunsetBay_00 SunsetBay",
                                        "profile Cole", "profile Cole"}));
}

// A command that names the other device's participant is dropped by the host,
// and nothing of that participant changes.
TEST_F(Exchange, AForgedCommandForTheOtherParticipantIsRefused) {
    ASSERT_TRUE(Join());
    ASSERT_TRUE(ProfilesArrived());
    World::Scope scope(host.world);
    Player* hostsOwn = Own(host);
    Player* clientsOnHost = Other(host);
    ASSERT_TRUE(hostsOwn && clientsOnHost && clientsOnHost->connectionToClient());
    // Builds the packet by hand, because the client's own participant would put its own object id
    // in it. It reaches the host under the client's connection but names the host's participant,
    // and that mismatch is what the host has to notice.
    auto fromClient = [&](uint32_t id, const NetworkWriter& args) {
        NetworkWriter w;
        MessageEnvelope::WriteCall(w, MessageType::Command, id, hostsOwn->netId(), args.Data());
        host.net->HandleServerPacket(clientsOnHost->connectionToClient()->connectionId(), w.Data());
    };
    // Kept for the comparison after both packets, as the flag's value at this point depends on how
    // far the start has got.
    bool ready = hostsOwn->Ready();
    fromClient(0xBF0CA0C2u, NetworkWriter{});  // CmdSetReady
    // A record that would set the host's own opponent list from the client's side.
    Player::UsedItemData record;
    // A ball the catalog knows, so the content gives no reason to refuse and the sender's missing
    // authority is the only one left.
    record._ballItemIds = {"ball_long"};
    NetworkWriter args;
    record.Serialize(args);
    fromClient(0xE63FDCF2u, args);
    EXPECT_EQ(hostsOwn->Ready(), ready);
    EXPECT_TRUE(host.world.log.Contains("has no authority over it"));
}

// Records with values no device sends are refused, with a log line, and change nothing.
TEST_F(Exchange, AbsurdItemRecordsAreRefusedWithoutChangingState) {
    ASSERT_TRUE(Join());
    ASSERT_TRUE(BothPlaying());
    struct Case {
        // One row per fault: spoil damages a good record in one place, and logged is the part of
        // the log line that names that fault.
        const char* what;
        std::function<void(Player::UsedItemData&)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"an unknown ball",
         [](auto& d) {
             d._ballItemIds = {"ball_long", "ball_forged"};
         },
         "ball 'ball_forged' is not in the catalog"},
        {"an unknown driver", [](auto& d) { d._driverId = "driver_forged"; },
         "item 'driver_forged' is not in the catalog"},
        {"an unknown caddie", [](auto& d) { d._avatarId = "avatar_x"; }, "item 'avatar_x'"},
        {"a negative level", [](auto& d) { d._driverLevel = "-3"; }, "driver level '-3'"},
        {"a level that is no number", [](auto& d) { d._driverLevel = "4x"; }, "driver level '4x'"},
        {"an oversized list",
         [](auto& d) {
             // One more than the limit, filled with a known ball, so that only the number of
             // entries is wrong.
             d._ballItemIds.assign(Player::UsedItemData::MaxBallItems + 1, "ball_wind");
         },
         "more balls than an inventory holds"},
    };
    World::Scope scope(host.world);
    UI::UIBallList* list = BallList(host);
    // The client's real list, taken before the first bad record; it has to survive all of them.
    const std::vector<std::string> shown = list->listOtherItemId;
    Player* own = Own(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player::UsedItemData record;
        // Begins with a record that would be accepted, so a refusal can only come from what spoil
        // changes.
        record._ballItemIds = {"ball_long"};
        c.spoil(record);
        // Accepting a record sets this flag, as the end of the test shows. Clearing it first makes
        // a flag that is still false a proof of refusal.
        own->SetReadyFlag(false);
        // Drops the lines of the previous case, which could otherwise satisfy the check below.
        host.world.log.ClearCaptured();
        // Calls the receiving method directly, so no steps are needed and the result can be
        // checked at once.
        Other(host)->SetupHasItemInfo(record);
        EXPECT_TRUE(host.world.log.Contains(c.logged));
        EXPECT_EQ(list->listOtherItemId, shown);
        EXPECT_FALSE(own->Ready());
    }
    // A sound record is taken.
    Player::UsedItemData sound;
    // The counterpart to the cases above: the same record unspoiled changes the list and sets the
    // flag, so the refusals were not due to the setup.
    sound._ballItemIds = {"ball_long"};
    Other(host)->SetupHasItemInfo(sound);
    EXPECT_EQ(list->listOtherItemId, std::vector<std::string>{"ball_long"});
    EXPECT_TRUE(own->Ready());
}

TEST_F(Exchange, AProfileWithImpossibleValuesIsRefused) {
    ASSERT_TRUE(Join());
    ASSERT_TRUE(ProfilesArrived());
    // Each entry breaks one rule: no negative numbers, a name of at most MaxNameBytes, a country
    // code made of letters, and no path characters in a map name.
    const std::pair<const char*, std::function<void(ProfileSnapshot&)>> cases[] = {
        {"negative rating", [](auto& p) { p.score = -5; }},
        {"negative coins", [](auto& p) { p.coin = -1; }},
        {"a long name", [](auto& p) { p.name.assign(ProfileSnapshot::MaxNameBytes + 1, 'a'); }},
        {"a country that is no code", [](auto& p) { p.countryCode = "K1"; }},
        {"a map name with a path", [](auto& p) { p.mapName = "../MainScene"; }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        ProfileSnapshot forged;
        {
            World::Scope scope(client.world);
            // A fresh snapshot for each case, so that one case's damage does not carry over into
            // the next.
            forged = Own(client)->BuildProfileSnapshot();
            forged.name = "Mallory";
            spoil(forged);
            // Has to be cleared before sending, since the wait below ends at the first refusal
            // line it finds.
            host.world.log.ClearCaptured();
            Own(client)->CmdReciveProfileInfo(forged);
        }
        ASSERT_TRUE(
            StepUntil([&] { return host.world.log.Contains("profile record refused"); }, 50));
        // The refusal is logged already; the extra steps give a profile that was taken all the
        // same time to show up and replace "Cole".
        for (int i = 0; i < 20; ++i) Step();
        EXPECT_EQ(Other(host)->Info().name, "Cole");
    }
}

// The emoticon screen of a course scene, as the participant sees it.
struct Bubbles : Engine::Cloneable<Bubbles, UI::UIBase>, UI::EmoticonBubbles {
    // Pairs of emoticon index and player index, in the order of the calls.
    std::vector<std::pair<int, int>> shown;
    void ShowEmoticon(int index, int playerIndex) override {
        shown.push_back({index, playerIndex});
    }
};

// What each message does on the device it reaches, in a running 1-vs-1 game.
struct Messages : Exchange {
    // Owned by the worlds; the pointers are set once the game runs.
    Bubbles* hostBubbles = nullptr;
    Bubbles* clientBubbles = nullptr;
    void SetUp() override {
        // Accounts, catalog and downloads have to be in place before Join, so the base setup comes
        // first.
        Exchange::SetUp();
        ASSERT_TRUE(Join());
        ASSERT_TRUE(BothPlaying());
        auto add = [](Device& d) {
            World::Scope scope(d.world);
            // Added after both devices are playing, when the participants have already found the
            // scene's own emoticon panel. The recorders therefore stay empty as long as messages
            // go to that panel.
            auto* b = d.world.CreateGameObject("Emoticons")->AddComponent<Bubbles>();
            InterfaceManager::Instance()->RegisterUI(b);
            return b;
        };
        hostBubbles = add(host);
        clientBubbles = add(client);
    }
    // Enough steps for a message to cross and take effect, also when the client sends it and the
    // host has to act on it.
    void Settle() {
        for (int i = 0; i < 10; ++i) Step();
    }
    // Runs f on the device's own participant inside that device's scope, so singletons used on the
    // way belong to the right world.
    template <class F>
    void On(Device& d, F f) {
        World::Scope scope(d.world);
        f(Own(d));
    }
};

TEST_F(Messages, AnEmoticonShowsInTheOpponentsBubbleOnTheOtherDeviceOnly) {
    // The scene's own emoticon panel, found by the participant before the recorders.
    auto panel = [](Device& d) {
        World::Scope scope(d.world);
        return d.world.FindObjectOfType<UI::UIEmoticon>(true);
    };
    UI::UIEmoticon* hostPanel = panel(host);
    UI::UIEmoticon* clientPanel = panel(client);
    ASSERT_TRUE(hostPanel && clientPanel);
    // Both directions at once: the client's command reaches the host, the host's remote call
    // reaches the client, and each lands in slot 1 there.
    On(client, [](Player* p) { p->CmdShowEmoticon(4); });
    On(host, [](Player* p) { p->RpcShowEmoticon(2); });
    Settle();
    EXPECT_TRUE(hostPanel->listEmojiInfo[1].isDisplayed);
    EXPECT_FALSE(hostPanel->listEmojiInfo[0].isDisplayed);
    // The host's own client ignores the host's remote call: it showed the bubble itself.
    EXPECT_TRUE(clientPanel->listEmojiInfo[1].isDisplayed);
    EXPECT_FALSE(clientPanel->listEmojiInfo[0].isDisplayed);
    // An emoticon the list does not have shows nothing.
    On(host, [](Player* p) { p->RpcShowEmoticon(250); });
    Settle();
    EXPECT_TRUE(hostBubbles->shown.empty() && clientBubbles->shown.empty());
}

TEST_F(Messages, TheBallListOpensClosesAndLosesAUsedUpBallOnTheOtherDevice) {
    UI::UIBallList* hostList = BallList(host);
    UI::UIBallList* clientList = BallList(client);
    // The command acts on the receiving side alone: the host opens its list to follow the client's
    // choice, and the client's own list stays closed.
    On(client, [](Player* p) { p->CmdShowBallList(); });
    Settle();
    EXPECT_TRUE(hostList->IsDisplayed());
    EXPECT_FALSE(clientList->IsDisplayed());
    On(client, [](Player* p) { p->CmdHideBallList(); });
    // Sent together with the closing command in the other direction; the two lists must not
    // influence each other.
    On(host, [](Player* p) { p->RpcShowBallList(); });
    Settle();
    EXPECT_FALSE(hostList->IsDisplayed());
    EXPECT_TRUE(clientList->IsDisplayed());
    // The host used up its long ball: the client's list of the host's balls loses it.
    On(host, [](Player* p) { p->RpcSetRemoveUseBall("ball_long"); });
    Settle();
    // The host held "ball_long" and "ball_wind", so one remains. The removed ball was also the
    // selected one, which is why the current ball falls back to "ball_default".
    EXPECT_EQ(clientList->listOtherItemId, std::vector<std::string>{"ball_wind"});
    EXPECT_EQ(clientList->GetCurrentItemId(false), "ball_default");
    EXPECT_EQ(hostList->listOtherItemId, std::vector<std::string>{"ball_wind"});  // untouched
}

TEST_F(Messages, TheResultScreenHearsOfTheRematchAndOfCoinsRunningOut) {
    auto reward = [](Device& d) { return d.world.FindObjectOfType<UI::UIRewardScreen>(true); };
    On(client, [](Player* p) { p->CmdOnCoinEmpty(); });
    On(host, [](Player* p) { p->RpcShowRematchUI(); });
    Settle();
    // Each device got a different message, and the two flags show that neither also took effect on
    // its sender: the host has only the hidden button, the client only the rematch display.
    EXPECT_TRUE(reward(host)->rematchButtonHidden);
    EXPECT_FALSE(reward(host)->rematchUIShown);
    EXPECT_TRUE(reward(client)->rematchUIShown);
    EXPECT_FALSE(reward(client)->rematchButtonHidden);
}

TEST_F(Messages, AnAllInStakeIsNeverMoreThanTheAccountHolds) {
    // Below the host's 5000 coins, so the stake is taken as it is.
    On(client, [](Player* p) { p->CmdSetAllInEntryFee(3000); });
    Settle();
    EXPECT_EQ(host.settings->entryFee, 3000);
    On(host, [](Player* p) { p->RpcSetAllInEntryFee(99999); });
    Settle();
    // Every device takes the remote call, the host too.
    EXPECT_EQ(host.settings->entryFee, 5000);
    EXPECT_EQ(client.settings->entryFee, 900);
}

TEST_F(Messages, ARematchRequestRecordsTheOpponentAndMakesThePlayerReady) {
    On(host, [](Player* p) {
        // Lowered first, so that the flag found at the end can only come from the rematch request.
        p->SetReadyFlag(false);
        p->RpcSetRematchRequest();
    });
    Settle();
    // Each account records the opponent, not itself: the host stores the client's id and score
    // 180, the client the host's id and 420.
    EXPECT_TRUE(hostAccount->Called("UpdateOtherPlayerInfo CLIENT7 180 Palm Point -"));
    EXPECT_TRUE(clientAccount->Called("UpdateOtherPlayerInfo HOST01 420 Palm Point -"));
    World::Scope scope(host.world);
    EXPECT_TRUE(Own(host)->Ready());
}

TEST_F(Messages, ASceneChangeReadyFlagReachesTheHost) {
    On(client, [](Player* p) { p->CmdSetSceneChangeReady(); });
    Settle();
    World::Scope scope(host.world);
    EXPECT_TRUE(Other(host)->IsSceneChangedReady());
    // The scene-change handshake into the course set the host's own as well.
    EXPECT_TRUE(Own(host)->IsSceneChangedReady());
}

TEST_F(Messages, AChosenBallGoesOnTheCurrentBallOnBothDevices) {
    // Asks the host whose turn it is, so the test works whoever begins. The lambda keeps the
    // host's scope from staying open over the rest of the test.
    Device& shooter = [&]() -> Device& {
        World::Scope scope(host.world);
        return host.Manager()->IsMyTurn() ? host : client;
    }();
    Device& watcher = &shooter == &host ? client : host;
    On(shooter, [&](Player* p) {
        // The shooter applies the ball locally and then tells the other side, by remote call if it
        // is the host and by command if it is the client. Both accounts hold "ball_wind", so
        // either may be the shooter.
        p->SetBallAbility("ball_wind");
        if (shooter.net->IsServer())
            p->RpcSetBallAbility("ball_wind");
        else
            p->CmdSetBallAbility("ball_wind");
    });
    Settle();
    for (Device* d : {&shooter, &watcher}) {
        SCOPED_TRACE(d->world.name());
        World::Scope scope(d->world);
        // The ball in play and the selection in the list are separate state, and both have to
        // follow on both devices.
        EXPECT_EQ(d->Manager()->CurrentBall()->ItemId(), "ball_wind");
        EXPECT_EQ(BallList(*d)->SelectedItemID, "ball_wind");
    }
}

TEST_F(Messages, ABallChoiceWithNoBallInPlayLeadsBackToTheMainScene) {
    World::Scope scope(host.world);
    GolfBall* ball = host.Manager()->CurrentBall();
    ASSERT_NE(ball, nullptr);
    // Destroy takes effect only with the next step, hence the step before the ball is looked up
    // again.
    host.world.Destroy(&ball->gameObject());
    host.Step();
    ASSERT_EQ(host.Manager()->CurrentBall(), nullptr);
    // With no ball to apply the choice to, the method logs the fact and opens the error popup
    // instead of reaching through a null pointer.
    Own(host)->SetBallAbility("ball_wind");
    EXPECT_TRUE(host.world.log.Contains("[Player] Null current ball"));
    UI::UIPopup* error = InterfaceManager::Instance()->GetPopup("errorPopup");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->IsDisplayed());
}

// Peer messages with values no device sends change nothing here.
TEST_F(Messages, ImpossibleValuesFromTheOtherDeviceAreRefused) {
    UI::UIBallList* hostList = BallList(host);
    // Baseline for the list; the stake gets a known value next, so that a change by the negative
    // amount would be seen.
    const std::vector<std::string> shown = hostList->listOtherItemId;
    host.settings->entryFee = 100;
    // All four go out in one batch, which also shows that one refused command does not keep the
    // following ones from being judged.
    On(client, [](Player* p) {
        p->CmdShowEmoticon(-2);
        p->CmdSetAllInEntryFee(-500);
        p->CmdSetRemoveUseBall("ball_forged");
        p->CmdSetBallAbility("ball_forged");
    });
    Settle();
    EXPECT_TRUE(hostBubbles->shown.empty());
    EXPECT_EQ(host.settings->entryFee, 100);
    EXPECT_EQ(hostList->listOtherItemId, shown);
    // Both ball commands name the same ball; the list check above covers the removal, this one the
    // selection.
    EXPECT_NE(hostList->SelectedItemID, "ball_forged");
    for (const char* line : {"emoticon -2 refused", "all-in stake -500 refused",
                             "ball 'ball_forged' from the other device refused"})
        EXPECT_TRUE(host.world.log.Contains(line)) << line;
}

}  // namespace
