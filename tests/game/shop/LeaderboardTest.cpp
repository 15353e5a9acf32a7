// The leaderboard tab against the back-end stand-in with seeded players: the list's three
// shapes, the profile's figures and the friend-match button.
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/Text.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Toggle.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/net/ProfilePictures.h"
#include "game/shop/FriendMatchPopup.h"
#include "game/shop/LeaderBoardCellViewBar.h"
#include "game/shop/LeaderBoardCellViewPosition.h"
#include "game/shop/LeaderBoardDataPosition.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/UILeaderboard.h"
#include "game/shop/UISideMenuTop.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"
#include "services/backend/BackendClient.h"
#include "services/backend/LeaderboardFunctions.h"
#include "services/backend/PortraitPictures.h"
#include "services/http/FakeHttpClient.h"
#include "tests/common/BackendPaths.h"

namespace {

using Entry = Services::LeaderboardEntry;
using Type = LeaderBoardDataBar::LeaderBoardType;

// Makes a board entry from its zero-based position. Names count from 1 and the score falls by one
// per place, so position 20 is "Golfer 21" with 1980. Without an id the account is "p" plus the
// position, which lets tests name an account by its place.
Entry At(int position, const std::string& id = "") {
    Entry e;
    e.playerId = id.empty() ? "p" + std::to_string(position) : id;
    e.displayName = "Golfer " + std::to_string(position + 1);
    e.position = position;
    e.statValue = 2000 - position;
    e.countryCode = "KR";
    return e;
}
// Consecutive positions starting at first. Two blocks that overlap repeat the same ids, as two
// reads of one board would: Block(0, 10) and Block(3, 11) share p3 to p9.
std::vector<Entry> Block(int first, int count) {
    std::vector<Entry> out;
    for (int i = 0; i < count; ++i) out.push_back(At(first + i));
    return out;
}

// Gives each test its own world with a canvas and no account signed in. The screen size is set
// before the canvas is built, and PlayerData is fetched only once scope is in place for this
// world.
class ScreenFixture : public testing::Test {
protected:
    ScreenFixture() : scope(world) {
        Engine::Screen::Of(world) = {1080, 1920, 420};
        world.log.echoToStderr = false;
        world.log.StartCapture();
        canvas = Engine::CreateUiObject(world, "Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        player = PlayerData::Instance();
    }
    // "[Position] ..." rows as their text, player rows as their rank.
    static std::vector<std::string> Shape(const LeaderBoardEnhancedScroller& list) {
        // Flattens the list into strings so that a whole board compares in one line. A row that is
        // not a position row is cast to a player row without a check, so a third kind of row would
        // need its own branch here.
        std::vector<std::string> out;
        for (const auto& row : list.Rows()) {
            if (auto* p = dynamic_cast<LeaderBoardDataPosition*>(row.get()))
                out.push_back(p->position);
            else
                out.push_back(std::to_string(static_cast<LeaderBoardDataBar*>(row.get())->number));
        }
        return out;
    }
    static std::vector<std::string> Ranks(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
        return out;
    }
    static std::vector<std::string> Join(std::vector<std::string> a,
                                         const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Declared before scope, which is constructed from it; members are built in this order and
    // destroyed in reverse, so the scope ends while the world still exists.
    Engine::World world;
    Engine::World::Scope scope;
    Engine::GameObject* canvas = nullptr;
    PlayerData* player = nullptr;
};

class LeaderboardListTest : public ScreenFixture {
protected:
    LeaderboardListTest() {
        list = LeaderBoardEnhancedScroller::Build(world, canvas, "List", {0, 0}, {1040, 1500});
    }
    LeaderBoardEnhancedScroller* list = nullptr;
};

TEST_F(LeaderboardListTest, ABlockFarBelowTheTopGetsOnePositionRow) {
    // The two flags tell the blocks apart: the top block clears what was listed, and the block
    // around the player is added after it. Positions 1229 to 1239 are ranks 1230 to 1240; the
    // first turns into the position row, written with a thousands separator, and ten player rows
    // follow.
    list->AddData(Block(0, 10), Type::rookie, true, false);
    list->AddData(Block(1229, 11), Type::rookie, false, true);
    EXPECT_EQ(Shape(*list), Join(Join(Ranks(1, 10), {"1,230 POSITION"}), Ranks(1231, 1240)));
    // The position row stands for the block's first account, which has no row of its own.
    EXPECT_EQ(list->Entries()[10].playerId, "p1229");
    // Rows and entries run in parallel, position rows included, so an index picked in one is valid
    // in the other. A row added without its entry would make a chosen row open someone else's
    // profile.
    EXPECT_EQ(list->Rows().size(), list->Entries().size());
}

TEST_F(LeaderboardListTest, ABlockRightAfterTheTopAndOneOverlappingIt) {
    list->AddData(Block(0, 10), Type::rookie, true, false);
    // Ranks 11 to 21 follow rank 10 with no gap, yet the first of them still becomes a position
    // row: the row depends on the block not overlapping the top, not on ranks being missing
    // between the two.
    list->AddData(Block(10, 11), Type::rookie, false, true);
    EXPECT_EQ(Shape(*list), Join(Join(Ranks(1, 10), {"11 POSITION"}), Ranks(12, 21)));

    // The player inside the top: listed accounts and ranks already shown are skipped.
    list->AddData(Block(0, 10), Type::rookie, true, false);
    // Positions 3 to 13 are ranks 4 to 14. Ranks 4 to 10 are already listed and drop out, 11 to 14
    // are appended as player rows, and no position row appears because the two blocks join up.
    list->AddData(Block(3, 11), Type::rookie, false, true);
    EXPECT_EQ(Shape(*list), Ranks(1, 14));
    // An empty block, even one that clears, leaves the list as it is.
    list->AddData({}, Type::rookie, true, false);
    EXPECT_EQ(Shape(*list), Ranks(1, 14));
}

TEST_F(LeaderboardListTest, CellsShowTheRowsOwnRowDistanceAndBadges) {
    // Set before the data is added so that the row of p1 is marked as the player's own. It sits at
    // index 1, rank 2, which is why only the second badge is expected.
    player->SetPlayfabID("p1");
    list->AddData(Block(0, 3), Type::distance, true, false);
    // Cells exist only once the list has been stepped; asking for one straight after AddData would
    // be too early.
    world.Step(1.f / 60);
    auto* cell = static_cast<LeaderBoardCellViewBar*>(list->scroller->GetCellViewAtDataIndex(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Row()->me);
    EXPECT_EQ(cell->GetComponent<Engine::Image>()->color, cell->colorMe);
    EXPECT_TRUE(cell->Part("Distance")->activeSelf());
    EXPECT_FALSE(cell->Part("Rank")->activeSelf());
    EXPECT_TRUE(cell->Part("Rank2")->activeSelf());
    EXPECT_FALSE(cell->Part("Rank1")->activeSelf());
    EXPECT_EQ(cell->Picture("Flag")->sprite, "flag_KR");
    EXPECT_EQ(cell->Picture("Portrait")->sprite, "profile_default_0");  // a drawn picture

    // Ranks 21 to 23 replace the list, so no row is the player's and none earns a badge. The cell
    // is fetched again because the list recycles its views, and one that showed a distance row
    // must have its distance, colour and badge reset for a grade row.
    list->AddData(Block(20, 3), Type::rookie, true, false);
    world.Step(1.f / 60);
    cell = static_cast<LeaderBoardCellViewBar*>(list->scroller->GetCellViewAtDataIndex(0));
    EXPECT_FALSE(cell->Row()->me);
    EXPECT_EQ(cell->GetComponent<Engine::Image>()->color, cell->colorAnother);
    EXPECT_FALSE(cell->Part("Distance")->activeSelf());
    EXPECT_TRUE(cell->Part("Rank")->activeSelf());
    EXPECT_EQ(cell->Picture("Rank")->sprite, player->GetRankImage(1980));
    for (const char* badge : {"Rank1", "Rank2", "Rank3"})
        EXPECT_FALSE(cell->Part(badge)->activeSelf());
}

// A row's picture by address comes through the HTTP layer once, for every row that shows
// it, decoded to be drawn under its address; one that cannot be shown (missing, no picture,
// too small), or is no web address, leaves the default picture.
TEST_F(LeaderboardListTest, RowPicturesAreDownloadedWithTheDefaultOnFailure) {
    constexpr const char* kGood = "https://pictures.example/good.png";
    constexpr const char* kGone = "https://pictures.example/gone.png";
    auto http = std::make_shared<Services::FakeHttpClient>();
    constexpr const char* kTiny = "https://pictures.example/tiny.png";
    http->Answer(kGood, Services::FakeHttpClient::Succeed(Services::PortraitPictures::Portrait(7)));
    http->Answer(kTiny, Services::FakeHttpClient::Succeed(Services::PortraitPictures::Png(
                            32, 32, std::vector<uint8_t>(32 * 32 * 4, 200))));
    http->Answer(kGone, Services::FakeHttpClient::Status(404));
    http->Answer("https://pictures.example/page.png", Services::FakeHttpClient::Succeed("<html/>"));
    // Installed before any row is added, so that the first picture request already goes to the
    // fake client.
    Vantor::ProfilePictures::Of(world).http = http;
    std::vector<Entry> rows = Block(0, 6);
    rows[0].avatarUrl = kGood;
    rows[1].avatarUrl = kGone;
    rows[2].avatarUrl = "file:///etc/passwd";
    rows[3].avatarUrl = kGood;  // the same picture again
    rows[4].avatarUrl = "https://pictures.example/page.png";
    rows[5].avatarUrl = kTiny;
    // Answers are held back so that the default picture can be seen while a download is under way.
    // Without this the first check could find the finished picture.
    http->Hold(true);
    list->AddData(rows, Type::rookie, true, false);
    world.Step(1.f / 60);
    // Reads the sprite name from whichever cell shows the row now. A row scrolled out of view
    // yields "(no cell)", which fails the comparison with a readable value instead of following a
    // null pointer.
    auto portrait = [&](int i) {
        auto* cell = static_cast<LeaderBoardCellViewBar*>(list->scroller->GetCellViewAtDataIndex(i));
        return cell ? cell->Picture("Portrait")->sprite : std::string("(no cell)");
    };
    EXPECT_EQ(portrait(0), "profile_default_0");  // until the download ends
    http->ReleaseHeld();
    for (int i = 0; i < 3; ++i) world.Step(1.f / 60);
    const std::vector<std::string> expected = {kGood, "profile_default_0", "profile_default_0",
                                               kGood, "profile_default_0", "profile_default_0"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(portrait(i), expected[static_cast<size_t>(i)]) << i;
    // Rows 0 and 3 share this address, and both show the picture after a single request.
    EXPECT_EQ(http->CountFor(kGood), 1u);
    EXPECT_EQ(http->CountFor("file:*"), 0u);
    const Engine::RuntimePictures::Entry* drawn = Engine::RuntimePictures::Of(world).Find(kGood);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->pixels->width, Services::PortraitPictures::kSide);
    // The 32 by 32 picture is valid and downloads well, but is turned down for its size, so
    // nothing is kept under its address.
    EXPECT_EQ(Engine::RuntimePictures::Of(world).Find(kTiny), nullptr);
    // Six rows make four requests: good, gone, page and tiny. The repeated address adds none, and
    // the file address never reaches the client.
    EXPECT_EQ(http->RequestCount(), 4u);
}

TEST_F(ScreenFixture, WinRateAndTheMatchButtonByPresence) {
    // No games played must give 0% and not divide by zero. Two wins in three is 66.7, so 67% shows
    // that the figure is rounded and not cut off.
    EXPECT_EQ(Vantor::UI::ProfilePopup::WinRate(0, 0), "0%");
    EXPECT_EQ(Vantor::UI::ProfilePopup::WinRate(2, 1), "67%");
    EXPECT_EQ(Vantor::UI::ProfilePopup::WinRate(1, 2), "33%");
    EXPECT_EQ(Vantor::UI::ProfilePopup::WinRate(5, 0), "100%");
    auto* popup = Vantor::UI::ProfilePopup::Build(world, canvas);
    struct Case {
        const char* state;
        bool close, matchOn, matchOff;
    };
    // An empty state means no presence is known and leaves only the close button. Idle offers the
    // match; waiting or playing shows the match button in its off form. Exactly one of the three
    // is up in each case.
    for (const Case& c :
         {Case{"", true, false, false}, Case{"Idle", false, true, false},
          Case{"WaitMatch", false, false, true}, Case{"PlayGame", false, false, true}}) {
        // Starts each case in the loading state, circle shown and figures hidden, so that the
        // content seen further down is known to come from SetOtherPlayerProfile and not from the
        // case before.
        popup->SetActive(1);
        EXPECT_TRUE(popup->LoadingCircleObj->activeSelf());
        EXPECT_FALSE(popup->contextObj->activeSelf());
        PlayerInfo info;
        info.winCount = 2;
        info.loseCount = 1;
        popup->SetOtherPlayerProfile(info, "friend", "", "3", c.state);
        EXPECT_EQ(popup->confirmButtonObj->activeSelf(), c.close) << c.state;
        EXPECT_EQ(popup->matchOnButtonObj->activeSelf(), c.matchOn) << c.state;
        EXPECT_EQ(popup->matchOffButtonObj->activeSelf(), c.matchOff) << c.state;
        EXPECT_EQ(popup->textWinPercent->text, "67%");
        EXPECT_EQ(popup->textTotalGames->text, "3");
        EXPECT_EQ(popup->textDriverUpgradeLevel->text, "LV.3");
        EXPECT_TRUE(popup->contextObj->activeSelf());
        popup->Hide(false);
    }
}

// The tab's buttons, switches and link prompt speak the device's language.
TEST_F(ScreenFixture, TheTabsCaptionsComeFromTheTextTable) {
    // Chosen before the tab is built, so that the captions are made in Japanese from the start.
    LanguageManager::Instance()->Setup(SystemLanguage::Japanese);
    auto* tab = Vantor::UI::UILeaderboard::Build(world, canvas);
    const std::pair<const char*, const char*> captions[] = {
        {"GradeButton/Text", "ランキング"},
        {"RecordButton/Text", "記録"},
        {"FriendButton/Text", "フレンド"},
        {"RecordPanel/LongHitToggle/Text", "ロングヒット"},
        {"RecordPanel/AddUpToggle/Text", "合計飛距離"},
    };
    for (const auto& [path, text] : captions) {
        Engine::GameObject* label = tab->gameObject().Find(path);
        ASSERT_TRUE(label) << path;
        EXPECT_EQ(label->GetComponent<Engine::Text>()->text, text) << path;
    }
    const Engine::Text* prompt = tab->linkPrompt->Find("Text")->GetComponent<Engine::Text>();
    EXPECT_EQ(prompt->text, Vantor::UI::UIPopup::UIText("LEADER_CONNECT_WARNING"));
    EXPECT_NE(prompt->text.find("Facebook"), std::string::npos);
    // On the prompt's white card.
    EXPECT_EQ(prompt->color, ShopLayout::TextDark);
    LanguageManager::Instance()->Setup(SystemLanguage::English);
}

// Seeded players on the back-end; the device signs in as one of them.
class LeaderboardTabTest : public ScreenFixture {
protected:
    // The order matters: the settings are pointed at the test's data folder first, then the
    // players are seeded there, and only then does the embedded back-end start on them. Sixty
    // players are enough for one at rank 45 to have a full block on both sides.
    void SetUp() override {
        folder.Use(settings);
        std::string error;
        ASSERT_TRUE(Services::SeedLeaderboardPlayers(settings, 60, &error)) << error;
        connection = BackendConnection::Embedded(world, settings, &error);
        ASSERT_TRUE(connection->service->IsReady()) << error;
        tab = Vantor::UI::UILeaderboard::Build(world, canvas);
        world.Step(1.f / 60);
    }
    void TearDown() override {
        // The player lets go of the back-end client before the connection that supplied it is
        // destroyed.
        player->backend.reset();
        connection.reset();
    }
    // Signs in as a seeded player whose number is also the grade rank, so SignInAs(16) is rank 16.
    // The id goes to the player data as well, since rows are marked as the player's own by it. Can
    // be called again within a test to change account.
    void SignInAs(int seed) {
        bool done = false;
        connection->client->LoginWithCustomId(
            "seed-player-" + std::to_string(seed), false, {},
            [&](const Services::LoginResult&) { done = true; },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(world.RunUntil([&] { return done; }, 5.f));
        player->SetBackend(connection->client);
        player->SetPlayfabID(connection->client->PlayerId());
    }
    std::vector<std::string> GradeShape() {
        tab->OnClickGrade();
        // Both the top block and the block around the player must have arrived, or the shape would
        // be half a board. The result of the wait is ignored: a timeout shows up as a wrong shape
        // in the caller's comparison.
        world.RunUntil([&] { return tab->LeaderboardTop && tab->LeaderboardAroundPlayer; }, 5.f);
        return Shape(*tab->leaderBoardEnhancedScrollerGrade);
    }

    BackendPaths::DataFolder folder;
    Services::BackendServiceSettings settings;
    std::unique_ptr<BackendConnection> connection;
    Vantor::UI::UILeaderboard* tab = nullptr;
};

TEST_F(LeaderboardTabTest, TheGradeBoardInItsThreeShapes) {
    // The top bar's picture frame follows the player's place on the board.
    auto* top = Engine::CreateUiObject(world, "SideMenuTop", canvas)
                    ->AddComponent<Vantor::UI::UISideMenuTop>();
    top->id = "sideMenuTop";
    top->imagePictureFrame =
        Engine::CreateUiObject(world, "Frame", &top->gameObject())->AddComponent<Engine::Image>();
    // The bar is made after the tab, so the tab cannot have been given it when built; registering
    // it is what lets the frame update find it.
    Vantor::InterfaceManager::Instance()->RegisterUI(top);
    // Inside the top ten: one block, and the player's place picks the frame.
    SignInAs(2);
    GradeShape();
    EXPECT_EQ(top->imagePictureFrame->sprite, player->GetPictureFrame(2));
    SignInAs(4);
    EXPECT_EQ(GradeShape(), Ranks(1, 11));  // the block around rank 4 adds only rank 11
    EXPECT_EQ(player->playerInfoData.gradeRankNumber, 4);
    EXPECT_EQ(top->imagePictureFrame->sprite, player->GetPictureFrame(0));  // the plain one
    // Guards the two frame checks above: if both ranks had the same picture, they would pass even
    // when the frame never changed.
    EXPECT_NE(player->GetPictureFrame(2), player->GetPictureFrame(0));
    // Rank 16: the block around starts at 11, right after the top.
    SignInAs(16);
    // The block around a player holds eleven ranks, five on each side: 11 to 21 for rank 16, 40 to
    // 50 for rank 45. Its first rank becomes the position row.
    EXPECT_EQ(GradeShape(), Join(Join(Ranks(1, 10), {"11 POSITION"}), Ranks(12, 21)));
    // Far below.
    SignInAs(45);
    EXPECT_EQ(GradeShape(), Join(Join(Ranks(1, 10), {"40 POSITION"}), Ranks(41, 50)));
    EXPECT_EQ(player->playerInfoData.gradeRankNumber, 45);
    const auto& rows = tab->leaderBoardEnhancedScrollerGrade->Rows();
    int mine = 0;
    for (const auto& r : rows)
        if (auto* bar = dynamic_cast<LeaderBoardDataBar*>(r.get()); bar && bar->me) ++mine;
    // The player's own account must be marked once: zero would mean that the id was not matched,
    // two that a block had been added twice.
    EXPECT_EQ(mine, 1);
}

TEST_F(LeaderboardTabTest, TheRecordBoardsReadOnDemandAndTheFriendsBoardNeedsALink) {
    SignInAs(1);
    tab->OnClickRecord();  // the first look: the add-up total
    EXPECT_TRUE(tab->isAddUp);
    ASSERT_TRUE(world.RunUntil(
        [&] { return !tab->leaderBoardEnhancedScrollerTotal->Rows().empty(); }, 5.f));
    EXPECT_TRUE(tab->addUpList->activeSelf());
    EXPECT_FALSE(tab->longHitList->activeSelf());
    // Switching the toggle from code runs the same change as a press, and the best-distance board
    // is read only now, on its first showing.
    tab->toggleLongHit->SetIsOn(true);
    EXPECT_TRUE(tab->isLongHit);
    ASSERT_TRUE(
        world.RunUntil([&] { return !tab->leaderBoardEnhancedScrollerBest->Rows().empty(); }, 5.f));
    EXPECT_TRUE(tab->longHitList->activeSelf());
    // Opening the panel again keeps the long-hit board and reads nothing.
    tab->OnClickRecord();
    // Checked straight after the click with no step between, so a value still held here means that
    // no new read has begun.
    EXPECT_TRUE(tab->LeaderboardTop.has_value());

    // A guest has no linked account to take friends from, so the tab shows the prompt in place of
    // the friends view.
    player->loginType = ELoginType::Guest;
    tab->OnClickFriend();
    EXPECT_TRUE(tab->linkPrompt->activeSelf());
    EXPECT_FALSE(tab->friendsView->activeSelf());
}

// The record boards' two switches as a finger presses them: one board at a time, the chosen
// switch lit, and a press on the chosen one keeps its board.
TEST_F(LeaderboardTabTest, EachPressOfARecordSwitchShowsItsBoardAndLightsOnlyIt) {
    SignInAs(1);
    tab->OnClickRecord();  // the add-up total first
    Engine::Toggle* longHit = tab->toggleLongHit.Get();
    Engine::Toggle* addUp = tab->toggleAddUp.Get();
    ASSERT_TRUE(longHit->graphic && addUp->graphic);
    const struct {
        Engine::Toggle* pressed;
        // Add-up is pressed twice in a row to cover a press on the switch already chosen, which
        // must neither turn it off nor bring back the other board. The last press returns to long
        // hit, so both directions are covered.
        bool longHitShown;
    } presses[] = {{longHit, true}, {addUp, false}, {addUp, false}, {longHit, true}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.pressed == longHit ? "LONG HIT" : "ADD UP");
        Engine::PointerEventData e;
        // A touch is sent as down, up and click, all on the switch itself, and the results are
        // checked with no step between: the boards and the lit marks have to change at once,
        // without a fade.
        p.pressed->OnPointerDown(e);
        p.pressed->OnPointerUp(e);
        p.pressed->OnPointerClick(e);
        EXPECT_EQ(tab->isLongHit, p.longHitShown);
        EXPECT_EQ(tab->isAddUp, !p.longHitShown);
        EXPECT_EQ(tab->longHitList->activeSelf(), p.longHitShown);
        EXPECT_EQ(tab->addUpList->activeSelf(), !p.longHitShown);
        EXPECT_EQ(longHit->isOn(), p.longHitShown);
        EXPECT_EQ(addUp->isOn(), !p.longHitShown);
        EXPECT_EQ(longHit->graphic->crossFadeAlpha, p.longHitShown ? 1.f : 0.f);
        EXPECT_EQ(addUp->graphic->crossFadeAlpha, p.longHitShown ? 0.f : 1.f);
        auto& list = p.longHitShown ? *tab->leaderBoardEnhancedScrollerBest
                                    : *tab->leaderBoardEnhancedScrollerTotal;
        // A board's first showing waits for its rows; on later ones they are already there and the
        // wait ends at once.
        EXPECT_TRUE(world.RunUntil([&] { return !list.Rows().empty(); }, 5.f));
    }
}

TEST_F(LeaderboardTabTest, AChosenRowShowsTheServersFiguresAndAFriendsMatchButton) {
    SignInAs(1);
    GradeShape();
    // Index 2 is rank 3 on a board with no position row before it. The device is signed in as rank
    // 1, so this is another player's row.
    const Entry other = tab->leaderBoardEnhancedScrollerGrade->Entries()[2];
    // Its figures as the server keeps them.
    Services::UserDataResult data;
    bool read = false;
    // Reads the same figures directly, apart from the popup, so that the expected values come from
    // the server and need not be copied into the test.
    connection->client->GetUserData(
        other.playerId, {"Score", "Win", "Lose"},
        [&](const Services::UserDataResult& r) {
            data = r;
            read = true;
        },
        [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    ASSERT_TRUE(world.RunUntil([&] { return read; }, 5.f));
    const int win = std::stoi(data.data.at("Win").value),
              lose = std::stoi(data.data.at("Lose").value);

    auto* popup = tab->profilePopup.Get();
    // The row data is left empty on purpose: what the popup shows must come from the entry and the
    // server's reply.
    tab->FriendSelect(2, LeaderBoardDataBar{}, other);
    EXPECT_TRUE(popup->IsDisplayed());
    // The selected id is filled in only when the reply has been handled, which makes it the sign
    // that the figures below are final.
    ASSERT_TRUE(world.RunUntil([&] { return !popup->selectedPlayfabId.empty(); }, 5.f));
    EXPECT_EQ(popup->textScore->text, data.data.at("Score").value);
    EXPECT_EQ(popup->textTotalGames->text, std::to_string(win + lose));
    EXPECT_EQ(popup->textGameWon->text, std::to_string(win));
    EXPECT_EQ(popup->textWinPercent->text, Vantor::UI::ProfilePopup::WinRate(win, lose));
    EXPECT_EQ(popup->imagePictureFrame->sprite, player->GetPictureFrame(3));
    EXPECT_EQ(popup->imageFlags->sprite, "flag_GB");  // the third seeded player is British
    // Seeded players are idle, but a stranger is offered no match.
    EXPECT_TRUE(popup->confirmButtonObj->activeSelf());
    EXPECT_FALSE(popup->matchOnButtonObj->activeSelf());

    popup->Hide(false);
    // Being on the friend list is the only change from the first opening, so the match button that
    // now replaces the close button is due to it.
    player->friendPlayFabIdList.push_back(other.playerId);
    tab->FriendSelect(2, LeaderBoardDataBar{}, other);
    ASSERT_TRUE(world.RunUntil([&] { return popup->matchOnButtonObj->activeSelf(); }, 5.f));
    EXPECT_FALSE(popup->confirmButtonObj->activeSelf());

    // A player with a picture by address: the default first, then the downloaded one.
    auto http = std::make_shared<Services::FakeHttpClient>();
    http->Answer("https://pictures.example/*",
                 Services::FakeHttpClient::Succeed(Services::PortraitPictures::Portrait(3)));
    Vantor::ProfilePictures::Of(world).http = http;
    Entry pictured = other;
    pictured.avatarUrl = "https://pictures.example/friend.png";
    popup->Hide(false);
    tab->FriendSelect(2, LeaderBoardDataBar{}, pictured);
    // The sprite takes the picture's address as its name once the download is decoded, so this
    // equality cannot hold while the default is still shown.
    ASSERT_TRUE(world.RunUntil(
        [&] { return popup->imagePicture->sprite == pictured.avatarUrl; }, 5.f));
    EXPECT_EQ(http->RequestCount(), 1u);
}

}  // namespace

namespace {

TEST_F(ScreenFixture, TheInvitationSlidesInAndYesAsksForTheInvitersPresence) {
    auto* popup = Vantor::UI::FriendMatchPopup::Build(world, canvas);
    auto* rt = popup->RectTr();
    // The resting place is 300, and showing slides the popup to -300. The extra tenth of a second
    // in each wait lets the slide finish, so the end position can be compared exactly.
    EXPECT_FLOAT_EQ(popup->originPosY, 300.f);
    popup->Show(true, "Alice");
    EXPECT_TRUE(popup->IsDisplayed());
    EXPECT_EQ(popup->messageText->text, "Alice");
    world.RunFor(popup->animDuration + 0.1f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -300.f);
    // Sliding out leaves it displayed, on the back-key stack, until the back key.
    popup->OnNoButtonClick();
    world.RunFor(popup->animDuration + 0.1f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 300.f);
    EXPECT_TRUE(popup->IsDisplayed());

    // Set before the answer, as the matched friend is the one whose presence a yes asks about.
    player->matchedFriendId = "inviter";
    popup->Show(true, "Bob");  // already displayed: a new name, and it slides in again
    EXPECT_EQ(popup->messageText->text, "Bob");
    world.RunFor(popup->animDuration + 0.1f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -300.f);
    popup->OnYesButtonClick();
    // The earlier no sent nothing, so the single call counted here belongs to the yes.
    EXPECT_EQ(player->SendCount("GetFriendState"), 1);
}

}  // namespace
