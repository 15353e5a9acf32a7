/*
 * Exercises the search, pairing and start-up logic of NetworkManager, from pure rating and ticket
 * checks up to two whole devices that find each other through an in-process relay and end in the
 * same course. The lower layers set manager fields directly and call one method; the upper ones
 * start a search, step the worlds frame by frame and wait for a state with a time limit. Devices
 * share nothing but the relay, so what one learns of the other has to travel as relay traffic.
 * Time is virtual: it moves when a test steps, so delays are checked by comparing the clock before
 * and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/core/MatchMakingAccount.h"
#include "game/net/AIPlayer.h"
#include "game/net/MatchTicket.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/UIBase.h"
#include "game/net/MatchMakingScreen.h"
#include "game/ui/InterfaceManager.h"
#include "services/relay/IRelayLink.h"
#include "services/relay/LocalRelay.h"
#include "services/relay/RelayClient.h"
#include "tests/common/MatchFixture.h"
#include "tests/common/VirtualRelay.h"

using namespace MatchFixture;
using Services::RelayMatchInfo;

namespace {

// SearchAccount reports this version and Ticket uses it by default, so tickets built here agree
// with the searcher unless a test passes another one, such as "8".
constexpr const char* kVersion = "7";

// The account a search reads: a rating, coins, a version and the map rows.
struct SearchAccount : MatchMakingAccount {
    int score = 1000;
    int coin = 500;
    std::string version = kVersion;
    bool maintenance = false;
    int maintenanceChecks = 0;
    // The two numbers after the name are the rating and the coins a map asks for. With a score of
    // 1000 and 500 coins the account may enter kMap, misses Pebble by rating (2000) and Costly by
    // coins (900).
    std::vector<MapUIData> rows = {
        {kMap, 0, 0, kCourse, kMap},
        {"Pebble", 2000, 0, kCourse, "Pebble"},
        {"Costly", 0, 900, kCourse, "Costly"},
    };

    // Calls back at once, within the start call, or not at all: under maintenance the callback is
    // dropped, so a start that waits for it goes no further. The counter rises in both cases,
    // which lets tests tell a start that was held here from one that never asked.
    void GetMaintanenceTitleData(std::function<void()> passed) override {
        ++maintenanceChecks;
        if (!maintenance && passed) passed();
    }
    std::string MatchVersion() const override { return version; }
    int GetScore() const override { return score; }
    int GetCoin() const override { return coin; }
    std::vector<MapUIData> MapUIDatas() const override { return rows; }
};

// Builds the name a match is listed under with the same converter the game uses, so expected and
// listed names compare as plain text.
std::string Ticket(const std::string& type, const std::string& map,
                   const std::string& version = kVersion) {
    return MatchTicket::ConvertMatchTicketToString({type, map, version});
}

// --- tables ------------------------------------------------------------------------------

TEST(MatchSearchRating, TheWindowAtItsEdges) {
    struct Case {
        int own, listed;
        bool accepted;
    };
    // Each pair of rows sits on either side of a limit. Below 600 the distance must stay under
    // 200, so 599 takes 400 to 798. From 600 to 2999 it must stay under 500, so 600 takes 101 to
    // 1099 and 2999 takes 2500 to 3498. From 3000 the lower limit remains, 2501, but 99999 is
    // still accepted. A rating of 0 takes -199, so the lower limit is not cut off at zero.
    const Case cases[] = {
        {599, 400, true},   {599, 798, true},   {599, 399, false},  {599, 799, false},
        {600, 101, true},   {600, 1099, true},  {600, 100, false},  {600, 1100, false},
        {2999, 2500, true}, {2999, 3498, true}, {2999, 2499, false}, {2999, 3499, false},
        {3000, 2501, true}, {3000, 2500, false}, {3000, 99999, true}, {0, -199, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkManager::CheckEloScore(c.own, c.listed), c.accepted)
            << "own " << c.own << " listed " << c.listed;
}

TEST(MatchSearchTicket, CompactJsonIdenticalOnBothSidesAndReadBack) {
    EXPECT_EQ(Ticket("Multiplay", "Quick"),
              R"({"matchType":"Multiplay","mapName":"Quick","matchVersion":"7"})");
    EXPECT_EQ(Ticket("Multiplay", "All In", "1.2"),
              R"({"matchType":"Multiplay","mapName":"All In","matchVersion":"1.2"})");
    // Names with quotes and non-ASCII text still give one text per ticket.
    const MatchTicket odd{"Multiplay", "Palm \"Point\" 파", "v\\1"};
    // The text serves as the match name on the relay, so two equal tickets must give identical
    // bytes and the escaped characters must survive the way back.
    const std::string text = MatchTicket::ConvertMatchTicketToString(odd);
    EXPECT_EQ(text, MatchTicket::ConvertMatchTicketToString(MatchTicket(odd)));
    MatchTicket::Read read = MatchTicket::ConvertMatchTicket(text);
    ASSERT_TRUE(read.readable && read.ticket);
    EXPECT_EQ(*read.ticket, odd);

    // readable and ticket are separate answers: "null" is valid JSON that holds no ticket, while
    // an array, plain text or an empty string counts as unreadable. An object that lacks some
    // fields still yields a ticket.
    struct Case {
        const char* name;
        bool readable, ticket;
    };
    const Case cases[] = {{"null", true, false},
                          {"alice-FriendMatch", false, false},
                          {"[1,2]", false, false},
                          {"", false, false},
                          {R"({"mapName":"Quick"})", true, true}};
    for (const Case& c : cases) {
        MatchTicket::Read r = MatchTicket::ConvertMatchTicket(c.name);
        EXPECT_EQ(r.readable, c.readable) << c.name;
        EXPECT_EQ(r.ticket.has_value(), c.ticket) << c.name;
    }
}

// Which listed match a search accepts, with no relay behind it.
struct AcceptListed : ::testing::Test {
    Device device{"searcher"};
    SearchAccount* account = nullptr;
    NetworkManager* net = device.net;

    // Install takes ownership, so the raw pointer is taken before the move and stays usable while
    // the world keeps the account. The rating is written to eloScore by hand because no search
    // start runs in these tests.
    void SetUp() override {
        auto a = std::make_unique<SearchAccount>();
        account = a.get();
        MatchMakingAccount::Install(device.world, std::move(a));
        net->eloScore = 1000;
    }
    // Sets the fields a search would have set before its first listing. A quick search begins
    // without a map name, so a name found there afterwards came from the accepted match. Each call
    // resets the name, which keeps table rows independent.
    void Search(const std::string& map, bool quick) {
        net->matchTicket = {"Multiplay", map, kVersion};
        net->isQuickMatch = quick;
        net->matchMapName = quick ? "" : map;
    }
    // The fourth field is the capacity, fixed at 2: size 1 is a host waiting for an opponent and
    // size 2 is full.
    static RelayMatchInfo Listed(uint64_t id, const std::string& name, int size = 1,
                                 int rating = 1000) {
        return {id, name, size, 2, rating};
    }
};

// AcceptListedMatch answers with an index into the list or -1, so a list of one gives 0 or -1. In
// the final list of four the answer is 2: entry 0 has nobody in it, entry 1 was tried before, and
// entries 2 and 3 would both do.
TEST_F(AcceptListed, SizeVersionRatingAndTriedBefore) {
    World::Scope s(device.world);
    Search("Quick", true);
    const std::string quick = Ticket("Multiplay", "Quick");
    struct Case {
        const char* what;
        RelayMatchInfo listed;
        bool accepted;
    };
    // The rating row uses 1500 against the searcher's 1000: a distance of 500 is the first one
    // outside the window for that band.
    const Case cases[] = {
        {"a host waiting alone", Listed(1, quick), true},
        {"nobody in it", Listed(2, quick, 0), false},
        {"full", Listed(3, quick, 2), false},
        {"another match version", Listed(4, Ticket("Multiplay", "Quick", "8")), false},
        {"rated out of the window", Listed(5, quick, 1, 1500), false},
        {"tried before", Listed(6, quick), false},
        {"not a ticket", Listed(7, "alice-FriendMatch"), false},
        {"a ticket of nothing", Listed(8, "null"), false},
    };
    // Tried matches are told apart by id, not by name: listing 1 carries the same ticket as
    // listing 6 and is still accepted.
    net->enterMatchedInfoList = {Listed(6, quick)};
    for (const Case& c : cases)
        EXPECT_EQ(net->AcceptListedMatch({c.listed}), c.accepted ? 0 : -1) << c.what;
    EXPECT_TRUE(device.world.log.Contains("Error Catch"));
    // The first acceptable one in listing order.
    EXPECT_EQ(net->AcceptListedMatch({Listed(2, quick, 0), Listed(6, quick), Listed(9, quick),
                                      Listed(10, quick)}),
              2);
}

TEST_F(AcceptListed, MapsByTheSearchesTicket) {
    World::Scope s(device.world);
    struct Case {
        const char* searchMap;
        bool quick;
        std::string listedName;
        bool accepted;
        std::string mapAfter;
    };
    // mapAfter shows what the decision leaves behind. Accepting a chosen map stores its name,
    // accepting "Quick" leaves it empty until a map is picked, and an all-in search reads back as
    // empty as well. A refusal changes nothing, so the last row keeps kMap.
    const Case cases[] = {
        {"Quick", true, Ticket("Multiplay", "Quick"), true, ""},
        // A quick search plays a chosen map it may enter...
        {"Quick", true, Ticket("Multiplay", kMap), true, kMap},
        // ...never one above its rating or its coins, nor an all-in match.
        {"Quick", true, Ticket("Multiplay", "Pebble"), false, ""},
        {"Quick", true, Ticket("Multiplay", "Costly"), false, ""},
        {"Quick", true, Ticket("Multiplay", "All In"), false, ""},
        {"All In", false, Ticket("Multiplay", "All In"), true, ""},
        {kMap, false, Ticket("Multiplay", kMap), true, kMap},
        {kMap, false, Ticket("Multiplay", "Pebble"), false, kMap},
    };
    for (const Case& c : cases) {
        Search(c.searchMap, c.quick);
        EXPECT_EQ(net->AcceptListedMatch({Listed(1, c.listedName)}), c.accepted ? 0 : -1)
            << c.searchMap << " takes " << c.listedName;
        EXPECT_EQ(net->MatchMapName(), c.mapAfter) << c.searchMap << " takes " << c.listedName;
    }
    // Entry depends on the account's map rows, so a name without a row, including the search word
    // "Quick", is refused.
    EXPECT_TRUE(net->CanEnterMap(kMap));
    EXPECT_FALSE(net->CanEnterMap("Quick"));
    EXPECT_FALSE(net->CanEnterMap("Nowhere"));
}

// --- the queries and the local games ------------------------------------------------------

TEST(ConnectionQueries, EachGameTypeAnswersItsOwnQueries) {
    Device d("queries");
    struct Case {
        EGameType type;
        bool test, single, ai, tutorial, multi;
    };
    // The groups overlap: None and Tutorial also count as test play, and Tutorial answers two
    // queries. QuickMatch answers none of them, so code that asks IsMultiPlay gets false for that
    // type; a running quick search carries Multiplay instead.
    const Case cases[] = {
        {EGameType::None, true, false, false, false, false},
        {EGameType::Singleplay, false, true, false, false, false},
        {EGameType::Multiplay, false, false, false, false, true},
        {EGameType::AIPlay, false, false, true, false, false},
        {EGameType::Testplay, true, false, false, false, false},
        {EGameType::Tutorial, true, false, false, true, false},
        {EGameType::QuickMatch, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        d.net->matchGameType = c.type;
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(d.net->IsTestPlay(), c.test);
        EXPECT_EQ(d.net->IsSinglePlay(), c.single);
        EXPECT_EQ(d.net->IsAIPlay(), c.ai);
        EXPECT_EQ(d.net->IsTutorial(), c.tutorial);
        EXPECT_EQ(d.net->IsMultiPlay(), c.multi);
    }
    World::Scope s(d.world);
    EXPECT_EQ(d.net->GetPlayerByID(3), nullptr);
    EXPECT_TRUE(d.world.log.Contains("Connected Player 3 is Null"));
    EXPECT_FALSE(d.net->IsAllPlayerReady());  // never without participants
    // With no participants the two checks differ: player readiness is false, while scene readiness
    // holds because there is nobody to wait for.
    EXPECT_TRUE(d.net->IsAllSceneChangeReady());
}

struct LocalGame : ::testing::Test {
    Device d{"local"};
    SearchAccount* account = nullptr;
    // The step after LoadScene lets the main scene come up before a test body runs, so the tests
    // start from a settled scene.
    void SetUp() override {
        auto a = std::make_unique<SearchAccount>();
        account = a.get();
        MatchMakingAccount::Install(d.world, std::move(a));
        World::Scope s(d.world);
        d.world.sceneManager().LoadScene(NetworkManager::MainSceneName);
        d.Step();
    }
    std::string Scene() { return d.world.sceneManager().GetActiveScene().name(); }
};

TEST_F(LocalGame, SinglePlayEntersItsCourseThroughTheHandshakeAndLeavesToTheMainScene) {
    World::Scope s(d.world);
    d.net->StartSinglePlay(EGameType::Singleplay, EModeType::Test, ERuleType::LongHit, kCourse,
                           kMap);
    EXPECT_EQ(account->maintenanceChecks, 1);
    // LongHit was passed in above; the start replaces it with AddOn.
    EXPECT_EQ(d.net->MatchRuleType(), ERuleType::AddOn);
    EXPECT_EQ(d.net->NetworkState(), ENetworkState::LoadScene);
    // One participant: the preload reaches 0.9 in a few frames, the host's own
    // not-ready notice comes back, and the scene activates a second later.
    int frames = 0;
    // The frame limit ends the loop if the scene never changes, and the assertion below then
    // reports it.
    while (Scene() != kCourse && frames < 200) {
        d.Step();
        ++frames;
    }
    ASSERT_EQ(Scene(), kCourse);
    // Frames times the step length is the virtual time spent: about 0.1 s of preload plus the 1 s
    // before activation gives 1.1 s, and 0.15 s covers frame rounding.
    EXPECT_NEAR(frames * d.world.time.fixedDeltaTime, 1.1, 0.15);
    EXPECT_EQ(d.net->NetworkState(), ENetworkState::LoadGame);
    ASSERT_EQ(d.net->ConnectPlayerCount(), 1);
    EXPECT_EQ(d.net->GetPlayerByID(0)->gameObject().name, "Player_0");
    // Account() is the fixture's recorder of calls made to the player service. It is a different
    // object from the SearchAccount installed in SetUp.
    EXPECT_TRUE(d.Account().Called("UpdatePlayerState PlayGame"));

    // Leaving is spread over several frames, so the scene, state, participants and server are
    // checked after a few steps and not right after the call.
    d.net->Disconnect();
    for (int i = 0; i < 5; ++i) d.Step();
    EXPECT_EQ(Scene(), NetworkManager::MainSceneName);
    EXPECT_EQ(d.net->NetworkState(), ENetworkState::None);
    EXPECT_EQ(d.net->ConnectPlayerCount(), 0);
    EXPECT_FALSE(d.net->isServerActive());
}

TEST_F(LocalGame, StartsThatDoNotRun) {
    World::Scope s(d.world);
    // "All In" is kept as an empty map with the flag.
    account->maintenance = true;
    // The game type, the all-in flag and the map are stored before the maintenance check answers.
    // They are therefore set although the game never starts, which is why GameType still reads
    // Singleplay further down.
    d.net->StartSinglePlay(EGameType::Singleplay, EModeType::Test, ERuleType::AddOn, kCourse,
                           "All In");
    EXPECT_TRUE(d.net->IsAllIn());
    EXPECT_EQ(d.net->MatchMapName(), "");
    for (int i = 0; i < 80; ++i) d.Step();
    EXPECT_EQ(Scene(), NetworkManager::MainSceneName);
    EXPECT_FALSE(d.net->isServerActive());
    EXPECT_EQ(d.net->NetworkState(), ENetworkState::None);

    // Neither start runs while another game is on.
    d.net->networkState = ENetworkState::Search;
    d.net->StartTutorial();
    d.net->StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    EXPECT_EQ(d.net->GameType(), EGameType::Singleplay);
    EXPECT_EQ(account->maintenanceChecks, 1);

    // The tutorial needs no maintenance check.
    d.net->networkState = ENetworkState::None;
    // The account is still under maintenance here, so a tutorial that asked for the check would
    // not get its server running.
    d.net->StartTutorial();
    EXPECT_EQ(account->maintenanceChecks, 1);
    EXPECT_EQ(d.net->GameType(), EGameType::Tutorial);
    EXPECT_EQ(d.net->MatchModeType(), EModeType::Tutorial);
    EXPECT_EQ(d.net->MatchMapName(), "EasyWarmUp");
    EXPECT_EQ(d.net->MatchSceneName(), "EasyWarmUp_00");
    EXPECT_TRUE(d.net->isServerActive());
}

// --- devices through the in-process relay, on the virtual clock ---------------------------

// The match-making screen "match" of a bare main scene: it shows the opponent for
// 1.5 s, then enters the course; leaving or searching again drops that.
struct PresentingScreen : UI::UIBase, MatchMakingScreen {
    // The one running countdown. All three methods go through this handle, so at most one pending
    // scene entry exists.
    Engine::RoutineHandle presenting;
    void SetOtherPlayerProfile(const PlayerInfo&, std::function<void()> enterScene) override {
        // A second opponent shown before the first countdown ends replaces it; otherwise both
        // callbacks would fire and the course would be entered twice.
        StopCoroutine(presenting);
        // The callback is handed over as a parameter and not captured. Parameters are moved into
        // the coroutine's own frame and live across the wait, whereas captures belong to the
        // lambda object, which is gone once this statement ends.
        presenting = StartCoroutine([](std::function<void()> enter) -> Engine::Routine {
            co_await Engine::WaitForSeconds{1.5f};
            if (enter) enter();
        }(std::move(enterScene)));
    }
    void OnRestart() override { StopCoroutine(presenting); }
    void OnBackButtonClick() override { StopCoroutine(presenting); }
};

void RegisterBareMainScene(World& world) {
    // The builder runs on every load of the main scene, so a device that comes back from a course
    // gets a new screen. The id must be set before RegisterUI, which is given the finished screen.
    world.sceneManager().Register(NetworkManager::MainSceneName, [](World& w, Engine::Scene&) {
        auto* screens = w.CreateGameObject("UI")->AddComponent<InterfaceManager>();
        auto* screen = w.CreateGameObject("Match")->AddComponent<PresentingScreen>();
        screen->id = "match";
        screens->RegisterUI(screen);
    });
}

// A device with a bare main scene, the account above and the relay shared by
// every device of the test.
struct RelayDevice {
    RelayDevice(const std::string& name, uint32_t seed,
                const std::shared_ptr<Services::LocalRelay>& relay)
        : device(name, seed) {
        World& w = device.world;
        World::Scope s(w);
        auto a = std::make_unique<SearchAccount>();
        // The id follows from the device name: "alice" becomes "alice-id", and her friend match is
        // then listed as "alice-id-FriendMatch".
        device.Account().playerInfo.playfabId = name + "-id";
        account = a.get();
        MatchMakingAccount::Install(w, std::move(a));
        // The factory holds the shared relay by value, which keeps it alive as long as the manager
        // may open links, and each call makes a fresh link. It is set before any search so that
        // the first connection already goes to the test relay.
        device.net->SetRelayLink([relay] { return relay->CreateLink(); });
        RegisterBareMainScene(w);
        w.sceneManager().LoadScene(NetworkManager::MainSceneName);
        w.Step(w.time.fixedDeltaTime);
    }
    NetworkManager& Net() { return *device.net; }
    // Gives null once the device has left the main scene, since the screen is built with that
    // scene.
    PresentingScreen* Screen() {
        return device.world.FindObjectOfType<PresentingScreen>(true);
    }
    std::string Scene() { return device.world.sceneManager().GetActiveScene().name(); }
    // Scene name, running course and two participants are needed together, because the scene can
    // be active before both players are present. A computer opponent counts as the second
    // participant, so this also serves the games against AIPlayer.
    bool InCourse() {
        return Scene() == kCourse && Net().IsCourseActive() && Net().ConnectPlayerCount() == 2;
    }
    // False without a relay client, without a current match, or in a match joined as a client. The
    // server check also waits for the local host to run, so a true answer means others can join.
    bool HostsOwnMatch() {
        auto m = Net().MatchMaker() ? Net().MatchMaker()->CurrentMatch() : std::nullopt;
        return m && m->isHost && Net().isServerActive();
    }

    Device device;
    SearchAccount* account = nullptr;
};

// The VirtualRelay base is constructed before the members, so relay already exists when both
// devices take it. The two seeds differ so that the devices do not draw the same random numbers.
struct RelaySearch : ::testing::Test, VirtualRelay {
    RelayDevice a{"alice", 11, relay};
    RelayDevice b{"bob", 99, relay};
    // A bare relay device with no game behind it.
    World ghostWorld{{.name = "ghost"}};
    // Declared after ghostWorld so that it is destroyed first; the client refers to that world.
    std::unique_ptr<Services::RelayClient> ghost;

    // One frame of the whole setup: Alice, Bob, the ghost, then the clock. StepUntil and StepFor
    // advance through this override, so any further world that takes part in a test has to be
    // stepped here too, or it stands still.
    void Step() override {
        a.device.Step();
        b.device.Step();
        ghostWorld.Step(ghostWorld.time.fixedDeltaTime);
        now += a.device.world.time.fixedDeltaTime;
    }
    // Runs a call into a manager under the scope of that device's own world. Several worlds exist
    // side by side, so a call made without it would not be tied to the right device.
    template <class F>
    void On(RelayDevice& d, F f) {
        World::Scope s(d.device.world);
        f(d.Net());
    }
    // The ghost lists a quick match of its own and waits there.
    uint64_t GhostHostsQuickMatch() {
        ghostWorld.log.echoToStderr = false;
        ghost = std::make_unique<Services::RelayClient>(ghostWorld, relay->CreateLink());
        EXPECT_TRUE(ghost->Start());
        // The ticket and the rating of 1000 match what Bob searches with, so his first listing
        // accepts this match.
        Services::RelayCreateRequest create;
        create.name = Ticket("Multiplay", "Quick");
        create.rating = 1000;
        uint64_t id = 0;
        ghost->CreateMatch(create, [&](const Services::RelayError& e,
                                       const Services::RelayCurrentMatch& m) {
            EXPECT_TRUE(e.Ok()) << e.reason;
            id = m.networkId;
        });
        // The creation is answered during a later step, and id stays 0 until then.
        EXPECT_TRUE(StepUntil([&] { return id != 0; }, 2));
        return id;
    }
    // What the relay lists now.
    std::vector<RelayMatchInfo> Listed() {
        // The lister has its own world and steps only that, so looking at the relay does not move
        // the devices or the test clock. It can be called between two timed steps without shifting
        // them.
        World w({.name = "lister"});
        w.log.echoToStderr = false;
        Services::RelayClient lister(w, relay->CreateLink());
        lister.Start();
        std::optional<std::vector<RelayMatchInfo>> got;
        lister.ListMatches({}, [&](const Services::RelayError&,
                                   const std::vector<RelayMatchInfo>& m) { got = m; });
        // The answer takes a few frames. If none has come after 50, the caller gets an empty list.
        for (int i = 0; i < 50 && !got; ++i) w.Step(w.time.fixedDeltaTime);
        return got.value_or(std::vector<RelayMatchInfo>{});
    }
    void ExpectBothInOneCourse() {
        for (RelayDevice* d : {&a, &b}) {
            SCOPED_TRACE(d->device.world.name());
            EXPECT_EQ(d->Scene(), kCourse);
            EXPECT_EQ(d->Net().ConnectPlayerCount(), 2);
            EXPECT_EQ(d->Net().MatchMapName(), kMap);
            EXPECT_EQ(d->Net().GameType(), EGameType::Multiplay);
            EXPECT_TRUE(d->device.Account().Called("UpdatePlayerState PlayGame"));
            ASSERT_TRUE(d->Screen() == nullptr);  // the screen went with the main scene
        }
        // Exactly one side is the server. Which one is left open, because some tests allow either
        // device to end up as host.
        EXPECT_NE(a.Net().IsServer(), b.Net().IsServer());
        // Both registries list the host's participant first.
        RelayDevice& host = a.Net().IsServer() ? a : b;
        RelayDevice& client = &host == &a ? b : a;
        World::Scope s(host.device.world);
        // Authority shows whose participant this is: entry 0 is the host's own on the host and a
        // remote one on the client.
        EXPECT_TRUE(host.Net().GetPlayerByID(0)->hasAuthority());
        EXPECT_FALSE(client.Net().GetPlayerByID(0)->hasAuthority());
        // Each device took the other's profile.
        EXPECT_TRUE(client.device.Account().Called("UpdatePlayerState Matched"));
        EXPECT_TRUE(host.device.Account().Called("UpdatePlayerState Matched"));
    }
};

TEST_F(RelaySearch, QuickMatchBringsBothDevicesIntoOneCourse) {
    On(a, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    // Alice's match must be listed before Bob starts. If both searched at the same moment, each
    // could find an empty list and host.
    ASSERT_TRUE(StepUntil([&] { return a.HostsOwnMatch(); }, 2));
    EXPECT_EQ(a.Net().NetworkState(), ENetworkState::Search);
    On(b, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    // Bob's first listing finds Alice's match: he joins, the two register, the host
    // picks the map, each device shows the opponent and both enter the course.
    ASSERT_TRUE(StepUntil([&] {
        return a.Net().NetworkState() == ENetworkState::Matched &&
               b.Net().NetworkState() == ENetworkState::Matched;
    }, 3));
    EXPECT_TRUE(a.Net().IsServer());
    // A match is noted as tried on joining, not after a failure, and the note is cleared once the
    // game begins.
    EXPECT_EQ(b.Net().enterMatchedInfoList.size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return a.InCourse() && b.InCourse(); }, 10));
    ExpectBothInOneCourse();
    EXPECT_TRUE(b.Net().enterMatchedInfoList.empty());
    for (RelayDevice* d : {&a, &b}) {
        EXPECT_EQ(d->account->maintenanceChecks, 1);
        EXPECT_TRUE(d->device.Account().Called("UpdatePlayerState Matched"));
    }
    // The paired match is off the listing.
    EXPECT_TRUE(Listed().empty());
}

TEST_F(RelaySearch, ChosenMapMatchAndAQuickSearchThatTakesIt) {
    On(a, [](NetworkManager& n) {
        n.StartMatch(EGameType::Multiplay, EModeType::Multiplay, ERuleType::LongHit, kCourse,
                     kMap);
    });
    ASSERT_TRUE(StepUntil([&] { return a.HostsOwnMatch(); }, 2));
    EXPECT_EQ(a.Net().MatchRuleType(), ERuleType::AddOn);  // every start plays AddOn
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_EQ(Listed()[0].name, Ticket("Multiplay", kMap));
    // A quick search may play a chosen map its player may enter.
    On(b, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    ASSERT_TRUE(StepUntil([&] { return a.InCourse() && b.InCourse(); }, 15));
    ExpectBothInOneCourse();
}

TEST_F(RelaySearch, TwoChosenMapSearchesPair) {
    for (RelayDevice* d : {&a, &b}) {
        On(*d, [](NetworkManager& n) {
            n.StartMatch(EGameType::Multiplay, EModeType::Multiplay, ERuleType::AddOn, kCourse,
                         kMap);
        });
        // Half a second between the starts lets the first device list its match before the second
        // one looks.
        StepFor(0.5);
    }
    ASSERT_TRUE(StepUntil([&] { return a.InCourse() && b.InCourse(); }, 15));
    ExpectBothInOneCourse();
}

TEST_F(RelaySearch, FriendMatchByTheInvitersName) {
    On(a, [](NetworkManager& n) { n.StartFriendMatch(); });
    ASSERT_TRUE(StepUntil([&] { return a.Net().NetworkState() == ENetworkState::Search; }, 2));
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_EQ(Listed()[0].name, "alice-id-FriendMatch");
    EXPECT_TRUE(a.device.Account().Called("UpdatePlayerState WaitMatch"));
    EXPECT_TRUE(a.device.Account().Called("ReportAchievement FriendMatch 1"));
    On(b, [](NetworkManager& n) { n.OnJoinedFriendMatch("alice-id"); });
    // The guest waits in Pregame while the inviter is in Search, so a test that waits for Search
    // on the guest's side would not see it here.
    EXPECT_EQ(b.Net().NetworkState(), ENetworkState::Pregame);
    ASSERT_TRUE(StepUntil([&] { return a.InCourse() && b.InCourse(); }, 15));
    ExpectBothInOneCourse();
    // The host chose the map; a friend match carries no all-in stake.
    EXPECT_FALSE(a.Net().IsAllIn());
    EXPECT_FALSE(b.Net().IsAllIn());
}

TEST_F(RelaySearch, AFriendJoinsOnlyTheInvitersOwnMatch) {
    // Another device lists a match whose name holds the inviter's id as well.
    ghostWorld.log.echoToStderr = false;
    ghost = std::make_unique<Services::RelayClient>(ghostWorld, relay->CreateLink());
    ASSERT_TRUE(ghost->Start());
    Services::RelayCreateRequest lookalike;
    // The inviter's full match name is contained in this one, so a search by substring would
    // accept it. It is listed first, so taking the first hit would pick it as well.
    lookalike.name = "not-alice-id-FriendMatch";
    lookalike.rating = 1000;
    ghost->CreateMatch(lookalike, nullptr);
    StepFor(0.5);
    On(a, [](NetworkManager& n) { n.StartFriendMatch(); });
    ASSERT_TRUE(StepUntil([&] { return a.Net().NetworkState() == ENetworkState::Search; }, 2));
    ASSERT_EQ(Listed().size(), 2u);
    On(b, [](NetworkManager& n) { n.OnJoinedFriendMatch("alice-id"); });
    ASSERT_TRUE(StepUntil([&] { return a.InCourse() && b.InCourse(); }, 15));
    ExpectBothInOneCourse();
}

TEST_F(RelaySearch, AFriendMatchThatIsGoneEndsTheInvitation) {
    // An invitation does not fall back to a search: with no such match the guest returns to None
    // and gives up its relay client.
    On(b, [](NetworkManager& n) { n.OnJoinedFriendMatch("nobody"); });
    ASSERT_TRUE(StepUntil([&] { return b.Net().NetworkState() == ENetworkState::None; }, 2));
    EXPECT_EQ(b.Net().GameType(), EGameType::None);
    EXPECT_TRUE(b.device.Account().Called("UpdatePlayerState Idle"));
    EXPECT_EQ(b.Net().MatchMaker(), nullptr);
}

// The computer stands in at the (aiMatchCount + 1)-th empty listing after the device
// created its own match, one search interval apart.
struct ComputerFallback : RelaySearch, ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(ComputerFallback, NobodyFoundMeansTheComputerAfterTheSetPasses) {
    const auto [passes, interval] = GetParam();
    On(a, [&](NetworkManager& n) {
        n.SetMatchProprtes(passes, interval);
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    ASSERT_TRUE(StepUntil([&] { return a.HostsOwnMatch(); }, 1));
    const double created = now;
    // The interval runs once before each listing. With 5 passes and 4 s the sixth empty listing
    // comes at 6 * 4 = 24 s; half a second earlier, five have been counted and the game is still
    // Multiplay.
    const double expected = (passes + 1) * interval;
    StepFor(expected - 0.5);
    EXPECT_EQ(a.Net().GameType(), EGameType::Multiplay);
    EXPECT_EQ(a.Net().matchSearchingCount, passes);
    // The wait ends half a second after the expected time, which leaves room for the widest
    // tolerance below: 0.1 + 0.06 * 6 = 0.46 s.
    ASSERT_TRUE(StepUntil([&] { return a.Net().GameType() == EGameType::AIPlay; }, 1));
    // Each listing's answer takes a frame or two on top of the interval.
    EXPECT_NEAR(now - created, expected, 0.1 + 0.06 * (passes + 1));
    ASSERT_TRUE(StepUntil([&] { return a.InCourse(); }, 10));
    World::Scope s(a.device.world);
    // The computer takes the second seat as an ordinary player, so GetOtherPlayer works as it does
    // against a person.
    EXPECT_NE(dynamic_cast<AIPlayer*>(a.Net().GetOtherPlayer()), nullptr);
    EXPECT_EQ(a.Net().MatchMapName(), kMap);
    EXPECT_TRUE(a.device.Account().Called("UpdateOtherPlayerInfo AIPlayer " +
                                          std::to_string(a.Net().GetOtherPlayer()->Score()) +
                                          " " + kMap + " -"));
    // The relay lists nothing of this device any more.
    EXPECT_TRUE(Listed().empty());
}

// The computer is due after 24, 12, 4 and 3 s. Zero passes still costs one interval, and the last
// pair shows that the interval is taken from the settings.
INSTANTIATE_TEST_SUITE_P(Passes, ComputerFallback,
                         ::testing::Values(std::pair{5, 4.f}, std::pair{2, 4.f},
                                           std::pair{0, 4.f}, std::pair{1, 1.5f}));

TEST_F(RelaySearch, AChosenMapStartedDuringAQuickSearchSearchesItsMap) {
    On(a, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    ASSERT_TRUE(StepUntil([&] { return a.HostsOwnMatch(); }, 2));
    // Unlike the quick match and the tutorial, which turn back while another game is on, this
    // start takes over from the running search and logs that it did.
    On(a, [](NetworkManager& n) {
        n.StartMatch(EGameType::Multiplay, EModeType::Multiplay, ERuleType::AddOn, kCourse, kMap);
    });
    EXPECT_TRUE(a.device.world.log.Contains("NetworkState is Not None"));
    EXPECT_FALSE(a.Net().IsQuickMatch());
    EXPECT_EQ(a.Net().matchNameFilter, Ticket("Multiplay", kMap));
    ASSERT_TRUE(StepUntil([&] { return a.HostsOwnMatch(); }, 2));
    const auto listed = Listed();
    // A single entry shows that the quick match was withdrawn and not left beside the new one,
    // where another player could still join it.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, Ticket("Multiplay", kMap));
}

TEST_F(RelaySearch, AJoinedHostThatNeverPairsIsDroppedAfterTheWait) {
    const uint64_t ghostMatch = GhostHostsQuickMatch();
    On(b, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    ASSERT_TRUE(StepUntil([&] { return b.device.world.log.Contains("Join Match Complete"); }, 2));
    const double joined = now;
    // The ghost has no game behind it, so it never registers as a player and Bob stays connected
    // without pairing. At 7.5 s he must still be waiting.
    StepFor(7.5);
    EXPECT_EQ(b.Net().NetworkState(), ENetworkState::Search);
    EXPECT_FALSE(b.HostsOwnMatch());
    // After 8 s the connection is dropped and the search starts over without it.
    ASSERT_TRUE(StepUntil([&] { return b.HostsOwnMatch(); }, 2));
    EXPECT_NEAR(now - joined, 8.0, 0.3);
    // The restart counts its empty listings from zero but keeps the tried matches. Without that
    // list Bob would join the same silent host again and again.
    EXPECT_EQ(b.Net().matchSearchingCount, 0);
    ASSERT_EQ(b.Net().enterMatchedInfoList.size(), 1u);
    EXPECT_EQ(b.Net().enterMatchedInfoList[0].networkId, ghostMatch);
    // Bob's next pass lists the ghost's match again and does not take it.
    StepFor(5);
    EXPECT_EQ(b.Net().enterMatchedInfoList.size(), 1u);
    EXPECT_TRUE(b.HostsOwnMatch());
}

TEST_F(RelaySearch, AJoinerWhoseHostVanishesSearchesAgain) {
    GhostHostsQuickMatch();
    On(b, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    ASSERT_TRUE(StepUntil([&] { return b.device.world.log.Contains("Join Match Complete"); }, 2));
    StepFor(1);
    ghost->Stop();  // the host's device is gone: its match ends with it
    const double gone = now;
    ASSERT_TRUE(StepUntil([&] { return b.HostsOwnMatch(); }, 8));
    // The check for a joined match that never pairs would come about 7 s from here, since 1 of its
    // 8 s has passed. A restart within 2 s therefore comes from noticing the lost host.
    EXPECT_LT(now - gone, 2.0) << "it should not wait for the joined-match check";
    EXPECT_EQ(b.Net().NetworkState(), ENetworkState::Search);
    EXPECT_EQ(b.Net().ConnectPlayerCount(), 1);  // its own participant on its own match
}

// A relay that takes every request and answers none.
struct SilentLink : Services::IRelayLink {
    bool Open() override { return true; }
    bool Send(std::span<const uint8_t>) override { return true; }
    bool Poll(Services::RelayLinkEvent&) override { return false; }
    void Close() override {}
    std::string Describe() const override { return "silent"; }
};

TEST_F(RelaySearch, ARelayThatNeverAnswersEndsInAGameAgainstTheComputer) {
    On(a, [](NetworkManager& n) {
        n.SetRelayLink([] { return std::make_unique<SilentLink>(); });
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    // The listing and then the creation each go unanswered for the client's 10 s.
    ASSERT_TRUE(StepUntil([&] { return a.Net().GameType() == EGameType::AIPlay; }, 25));
    // Two timeouts in a row, 10 s for the listing and 10 s for the creation. The failed creation
    // leads straight to the computer, without the usual passes of empty listings.
    EXPECT_NEAR(now, 20.0, 0.5);
    EXPECT_TRUE(a.device.world.log.Contains("[NetworkManager] Faild Create Match"));
    ASSERT_TRUE(StepUntil([&] { return a.InCourse(); }, 10));
}

TEST_F(RelaySearch, AHostWhoseJoinerLeavesWhilePairingSearchesAgain) {
    On(a, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    ASSERT_TRUE(StepUntil([&] { return a.HostsOwnMatch(); }, 2));
    On(b, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    ASSERT_TRUE(StepUntil([&] { return a.Net().NetworkState() == ENetworkState::Matched; }, 3));
    On(b, [](NetworkManager& n) { n.MatchMaker()->Stop(); });  // Bob's line to the relay goes
    ASSERT_TRUE(StepUntil([&] { return a.Net().NetworkState() == ENetworkState::Search; }, 2));
    // Alice was already Matched, so her screen may have been counting down to the course.
    // Searching again has to drop that countdown, or she would enter without an opponent.
    EXPECT_NE(a.Scene(), kCourse);
    // Both search again and find each other once more.
    ASSERT_TRUE(StepUntil([&] { return a.InCourse() && b.InCourse(); }, 20));
    ExpectBothInOneCourse();
}

TEST_F(RelaySearch, AFriendWhoseHostVanishesEndsTheFriendMatch) {
    On(a, [](NetworkManager& n) { n.StartFriendMatch(); });
    ASSERT_TRUE(StepUntil([&] { return a.Net().NetworkState() == ENetworkState::Search; }, 2));
    On(b, [](NetworkManager& n) { n.OnJoinedFriendMatch("alice-id"); });
    ASSERT_TRUE(StepUntil([&] { return b.device.world.log.Contains("Join Match Complete"); }, 2));
    On(a, [](NetworkManager& n) { n.MatchMaker()->Stop(); });
    // A guest who loses the inviter goes back to None, where a quick search in the same position
    // would start over, as it has no other match to look for.
    ASSERT_TRUE(StepUntil([&] { return b.Net().NetworkState() == ENetworkState::None; }, 3));
    EXPECT_EQ(b.Net().GameType(), EGameType::None);
    EXPECT_TRUE(b.device.Account().Called("UpdatePlayerState Idle"));
    EXPECT_FALSE(b.Net().isClientActive());
}

TEST_F(RelaySearch, AHostThatVanishesDuringThePreloadLeavesTheJoinerInTheMainScene) {
    On(a, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    ASSERT_TRUE(StepUntil([&] { return a.HostsOwnMatch(); }, 2));
    On(b, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    // LoadScene means the course is loading but not yet shown. Cutting the host here leaves Bob
    // with a scene on its way and nobody to release it.
    ASSERT_TRUE(
        StepUntil([&] { return b.Net().NetworkState() == ENetworkState::LoadScene; }, 10));
    // Stopping the relay client cuts the line without a goodbye from the game, as a lost device
    // would.
    On(a, [](NetworkManager& n) { n.MatchMaker()->Stop(); });  // before its scene change
    // The held-back course goes on and straight back to the main scene.
    ASSERT_TRUE(StepUntil(
        [&] {
            return b.Scene() == NetworkManager::MainSceneName &&
                   b.Net().NetworkState() == ENetworkState::None;
        },
        5));
    EXPECT_EQ(b.Net().ConnectPlayerCount(), 0);
    EXPECT_FALSE(b.Net().isClientActive());
    EXPECT_EQ(b.Net().MatchMaker(), nullptr);
}

TEST_F(RelaySearch, AFailedMaintenanceCheckStartsNothing) {
    a.account->maintenance = true;
    On(a, [](NetworkManager& n) {
        n.StartQuickMatch(EGameType::QuickMatch, EModeType::Multiplay, ERuleType::AddOn);
    });
    StepFor(2);
    EXPECT_EQ(a.account->maintenanceChecks, 1);
    // The relay client is created after the check has passed, so a held start leaves no connection
    // and no listing behind.
    EXPECT_EQ(a.Net().MatchMaker(), nullptr);
    EXPECT_TRUE(Listed().empty());
}

// A client's profile is taken once, at pairing: sent again during the game it would
// have the host choose the map again.
struct ProfileOnce : ::testing::Test, DevicePair {};

TEST_F(ProfileOnce, TheHostRefusesAClientsProfileAfterThePairing) {
    ASSERT_TRUE(Join());
    ASSERT_TRUE(StepUntil([&] { return host.State() == EGameState::Ready; }));
    // Reads the recorded calls anew each time, so the same lambda gives the count before and
    // after. rfind with position 0 matches at the start only, which makes it a prefix test.
    auto count = [&] {
        const auto& calls = host.Account().calls;
        return std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.rfind("UpdateOtherPlayerInfo", 0) == 0;
        });
    };
    const auto before = count();
    // The one call comes from the pairing itself. It also proves that the prefix is right, so an
    // unchanged count later on means something.
    EXPECT_EQ(before, 1);
    {
        World::Scope s(client.world);
        ProfileSnapshot again;
        again.name = "someone else";
        again.score = 5;  // an empty map name asks the host to choose one
        // The command is issued by the client's own player, the one it has authority over, so the
        // call reaches the host and is refused there because of its timing.
        client.net->GetOwnerPlayer()->CmdReciveProfileInfo(again);
    }
    // Gives the command time to travel to the host; checking at once would pass even if the host
    // accepted it.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(host.world.log.Contains("CmdReciveProfileInfo refused"));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(host.net->MatchMapName(), kMap);
    World::Scope s(host.world);
    EXPECT_NE(host.net->GetOtherPlayer()->Info().name, "someone else");
}

}  // namespace
