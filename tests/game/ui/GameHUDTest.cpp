#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchParticipant.h"
#include "game/ui/CountDownPopup.h"
#include "game/ui/GameHUD.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIRuleContextPopup.h"

using namespace Engine;
using Vantor::UI::CountDownPopup;
using Vantor::UI::GameHUD;
using Vantor::UI::UIAvatar;
using Vantor::MatchConnection;
using Vantor::MatchParticipant;

namespace {

struct Hud : ::testing::Test {
    World world;
    GameHUD* hud = nullptr;
    UIAvatar* avatar = nullptr;
    CountDownPopup* countDown = nullptr;

    void SetUp() override {
        // This scope ends with SetUp, so each test opens its own before it touches the HUD.
        World::Scope scope(world);
        GameObject* canvas = CreateUiObject(world, "Canvas");
        avatar = UIAvatar::Build(world, canvas);
        // The avatar holds the time bonuses that the HUD adds to a turn; 4 is the number of dots
        // in a row.
        hud = GameHUD::Build(world, canvas, avatar, 4);
        countDown = CountDownPopup::Build(world, canvas);
        avatar->Initialize();
        hud->Initialize();
        countDown->Initialize();
        // The popup in which OnUpdateTimer shows the last seconds.
        hud->countDownPopup = countDown;
        // The length of a turn in seconds before a bonus is added.
        hud->initMaxTime = 20;
    }
    // This device's side, slot 0.
    GameHUD::ProfileAttribute& Mine() { return hud->profileList[0]; }
};

}  // namespace

TEST_F(Hud, TheCaddieBonusOfTheGolferToMoveLengthensItsTurn) {
    World::Scope scope(world);
    avatar->myTimeBonus = 10;
    avatar->otherTimeBonus = 3;
    hud->SetCurrentTurnProfile(true);
    // 20 seconds plus the own bonus of 10. On the opponent's turn below its bonus of 3 counts
    // instead, which gives 23.
    EXPECT_FLOAT_EQ(hud->MaxTurnTime, 30);
    EXPECT_TRUE(hud->myTurnImage->activeSelf());
    EXPECT_FALSE(hud->enemyTurnImage->activeSelf());
    EXPECT_TRUE(Mine().timerImage->gameObject().activeSelf());
    EXPECT_FALSE(hud->profileList[1].timerImage->gameObject().activeSelf());
    hud->SetCurrentTurnProfile(false);
    EXPECT_FLOAT_EQ(hud->MaxTurnTime, 23);
    EXPECT_FALSE(hud->myTurnImage->activeSelf());
    EXPECT_FALSE(Mine().timerImage->gameObject().activeSelf());
}

TEST_F(Hud, TheTimerReadsOutItsLastSecondsFlashesRedAndCountsDown) {
    World::Scope scope(world);
    hud->SetCurrentTurnProfile(true);  // 20 s, no caddie
    // Kept before the flashing starts, to compare with later.
    const Color origin = hud->originTimerColor;

    hud->OnUpdateTimer(15);
    // The ring fills with the time used up: with 15 of 20 seconds left, a quarter has gone.
    EXPECT_FLOAT_EQ(Mine().timerImage->fillAmount(), 0.25f);
    EXPECT_EQ(Mine().timerText->text, "");  // above the warning time

    hud->OnUpdateTimer(10);
    EXPECT_EQ(Mine().timerText->text, "10");
    // A new second starts its number at scale 1.5, from where it shrinks until the next one.
    EXPECT_FLOAT_EQ(Mine().timerText->transform().localScale().x, 1.5f);
    EXPECT_EQ(Mine().timerImage->color, origin);  // red only in the last half
    hud->OnUpdateTimer(9.98f);  // the same second: the number shrinks towards 0.6
    EXPECT_LT(Mine().timerText->transform().localScale().x, 1.5f);
    // The number on the ring starts at 10, but the popup has not joined in yet; it is open at 5.
    EXPECT_FALSE(countDown->IsDisplayed());

    hud->OnUpdateTimer(5);
    EXPECT_EQ(Mine().timerText->text, "5");
    EXPECT_EQ(Mine().timerImage->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(countDown->IsDisplayed());
    EXPECT_EQ(countDown->messageText->text, "5");
    // Seconds are rounded up, so 4.98 still belongs to 5 and the popup is not played again. At 4 a
    // new second begins and playCount goes to 2.
    hud->OnUpdateTimer(4.98f);  // fades back, shown once per second
    EXPECT_NE(Mine().timerImage->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(countDown->playCount, 1);
    hud->OnUpdateTimer(4);
    EXPECT_EQ(countDown->messageText->text, "4");
    EXPECT_EQ(countDown->playCount, 2);

    hud->OnUpdateTimer(0);
    EXPECT_EQ(countDown->messageText->text, "");  // shown once with no number
    EXPECT_FALSE(Mine().timerImage->gameObject().activeSelf());
    // The ring is hidden at 0 and also filled up again, so it does not keep the empty state of the
    // finished turn.
    EXPECT_FLOAT_EQ(Mine().timerImage->fillAmount(), 1);
    // A time below 0 takes the popup down.
    hud->OnUpdateTimer(-0.5f);
    EXPECT_FALSE(countDown->IsDisplayed());

    // Puts back the colour that the flashing changed and hides the number.
    hud->HideTimer();
    EXPECT_EQ(Mine().timerImage->color, origin);
    EXPECT_FALSE(Mine().timerText->gameObject().activeSelf());
}

TEST_F(Hud, ShotDotsFollowEachCallAndStopAtTheRowsEnd) {
    World::Scope scope(world);
    using C = GameHUD::ECountColor;
    hud->SetCurrentTurnProfile(true);
    // The list form draws the whole row: green for a hit, red for a miss. The last argument asks
    // for the dot after them to be marked yellow as the next shot.
    hud->DrawBallCount({true, false}, true);
    EXPECT_EQ(hud->DotColor(0, 0), C::Green);
    EXPECT_EQ(hud->DotColor(0, 1), C::Red);
    EXPECT_EQ(hud->DotColor(0, 2), C::Yellow);
    hud->DrawBallCount(true, 3, true);  // the last dot; no fifth to mark
    EXPECT_EQ(hud->DotColor(0, 3), C::Green);
    hud->DrawBallCount(true, 4, false);  // past the row: nothing
    hud->SetCurrentTurnProfile(false);
    // This form takes no index; it uses the HUD's own ballCount and marks the following dot
    // yellow.
    hud->DrawBallCount(false);  // single-play counting in slot 1
    EXPECT_EQ(hud->DotColor(1, 0), C::Red);
    EXPECT_EQ(hud->DotColor(1, 1), C::Yellow);
    // It is still slot 1's turn, yet the dots of slot 0 are cleared too. With ballCount back at 0,
    // single-play counting begins at the first dot again.
    hud->Reset();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hud->DotColor(0, i), C::Gray);
    EXPECT_EQ(hud->ballCount, 0);
    EXPECT_EQ(Mine().textDistanceValue1->text, "0");
}

TEST_F(Hud, TheDriverPanelSlidesOnlyOnAChangeAndNeedsARecord) {
    World::Scope scope(world);
    hud->SetAnimDriverUI(true);  // no record of the golfer to move yet: the panel stays out
    EXPECT_FALSE(hud->isDriverAnim);
    // A record is kept even for an id that the catalog does not know: the level stays as sent and
    // only the name is empty.
    hud->SetOtherPlayerDriverInfo("unknown-driver", "3");
    ASSERT_TRUE(hud->yourUsedDriverInfo);
    EXPECT_EQ(hud->yourUsedDriverInfo->upgradeLevel, "3");
    EXPECT_EQ(hud->yourUsedDriverInfo->displayName, "");  // not in the catalog
    // Fills the panel from the opponent's record, as false says, and slides it in.
    hud->SetDriverInfo(false);
    EXPECT_TRUE(hud->isDriverAnim);
    EXPECT_EQ(hud->textDriverUpgradeLevel->text, "LV.3");
    // Hiding the timer also sends the driver panel out.
    hud->HideTimer();
    EXPECT_FALSE(hud->isDriverAnim);
}

// A driver the catalog lacks (the offline catalog has none) leaves the panel
// without a picture instead of a blank square; a known one shows its own again.
TEST_F(Hud, TheDriverPanelShowsAPictureOnlyForADriverThatHasOne) {
    World::Scope scope(world);
    // The picture is off from the start, before a driver has been set.
    EXPECT_FALSE(hud->imageDriver->gameObject().activeSelf());
    hud->SetOtherPlayerDriverInfo("unknown-driver", "1");
    hud->SetDriverInfo(false);
    EXPECT_FALSE(hud->imageDriver->gameObject().activeSelf());
    GameHUD::UsedDriverInfo known;
    known.displayName = "Rookie";
    known.upgradeLevel = "2";
    known.imageSprite = "Rookie";
    // Written straight into the HUD, because the catalog of this test could not supply a known
    // driver.
    hud->myUsedDriverInfo = known;
    hud->SetDriverInfo(true);
    EXPECT_TRUE(hud->imageDriver->gameObject().activeSelf());
    EXPECT_EQ(hud->imageDriver->sprite, "Rookie");
}

namespace {

// A participant with nothing but a picture name, which also serves as its id, so two golfers with
// different pictures have different ids. The other overrides are there only because the interface
// needs them.
struct Golfer : MatchParticipant {
    std::string picture;
    explicit Golfer(std::string p) : picture(std::move(p)) {}
    std::string PlayFabID() const override { return picture; }
    int Score() const override { return 0; }
    void CmdSetReady() override {}
    void CmdClearReady() override {}
    void CmdClearRematchReady() override {}
    // Inside this struct the plain name Golfer means the test's own type, so the parameter has to
    // be qualified to match the function it overrides.
    void SetReadyInGameScene(Vantor::Golfer*) override {}
    void DoSyncGameDataRequest() override {}
    std::string ProfilePicture() const override { return picture; }
};

// A connection whose players the test sets one by one. The pointers are not owned, and null stands
// for a player who has not joined.
struct TwoGolfers : MatchConnection {
    Golfer* own = nullptr;
    Golfer* other = nullptr;
    int ConnectPlayerCount() const override { return (own ? 1 : 0) + (other ? 1 : 0); }
    MatchParticipant* OwnParticipant() const override { return own; }
    MatchParticipant* OtherParticipant() const override { return other; }
};

// A missing image counts as not shown, so the checks also hold for a panel that has none.
bool Shown(const Ref<Image>& image) { return image && image->gameObject().activeSelf(); }

}  // namespace

// Before the game's profiles are set the panels show nobody, not a stand-in face that
// passes for this device's player on the opponent's panel; each panel shows its own
// player once the profiles are known.
TEST_F(Hud, EachPanelWaitsForItsOwnPlayersProfile) {
    World::Scope scope(world);
    for (GameHUD::ProfileAttribute& p : hud->profileList) {
        EXPECT_FALSE(Shown(p.pictureImage));
        EXPECT_FALSE(Shown(p.playerFlag));
    }
    Golfer me("profile_default_2"), computer("profile_default_1");
    auto connection = std::make_unique<TwoGolfers>();
    // Taken before the move, because the World owns the connection afterwards. The object itself
    // stays where it is, so players can still be added through the reference.
    TwoGolfers& net = *connection;
    MatchConnection::Install(world, std::move(connection));
    net.own = &me;  // the opponent has not joined yet
    // May run with one player missing: slot 0 is filled and slot 1 stays hidden.
    hud->SetupProfileUI();
    EXPECT_TRUE(Shown(Mine().pictureImage));
    EXPECT_EQ(Mine().pictureImage->sprite, "profile_default_2");
    EXPECT_FALSE(Shown(hud->profileList[1].pictureImage));
    net.other = &computer;
    // A second call fills the slot that was left waiting.
    hud->SetupProfileUI();
    ASSERT_TRUE(Shown(hud->profileList[1].pictureImage));
    EXPECT_EQ(hud->profileList[1].pictureImage->sprite, "profile_default_1");
    EXPECT_TRUE(Shown(hud->profileList[1].playerFlag));
}

namespace {

// The account's catalog with the driver a new account is given, equipped or not.
struct RookieCatalog : MatchCatalog {
    // While false, the catalog knows the driver but selects none.
    bool equipped = false;
    std::optional<std::string> GetCatalogDisplayName(const std::string& id) const override {
        return id == "Driver-T1-0001000" ? std::optional<std::string>("Rookie") : std::nullopt;
    }
    // Category 3 is the driver. An empty id means that nothing is selected.
    std::string GetSelectCatalogItem(int category) const override {
        return equipped && category == 3 ? "Driver-T1-0001000" : "";
    }
    // An unknown id or key gives an empty string.
    std::string GetCatalogCustomData(const std::string& id, const std::string& key) const override {
        if (id != "Driver-T1-0001000") return {};
        return key == "imagename" ? "Rookie" : key == "grade" ? "t1" : "";
    }
};

}  // namespace

// A game without an opponent (the tutorial, a challenge) exchanges no items; the panel
// still shows this device's driver on its turns.
TEST_F(Hud, TheOwnTurnShowsTheOwnDriverWithoutAnItemExchange) {
    World::Scope scope(world);
    auto catalog = std::make_unique<RookieCatalog>();
    // Set before the catalog is handed over to the World.
    catalog->equipped = true;
    MatchCatalog::Install(world, std::move(catalog));
    hud->SetCurrentTurnProfile(true);
    // No driver info was set beforehand. The HUD takes the selected id from the catalog, makes the
    // own record from it and then slides the panel in. Without a selected driver there would be no
    // record and the panel would stay out.
    hud->SetAnimDriverUI(true);
    EXPECT_TRUE(hud->isDriverAnim);
    ASSERT_TRUE(hud->myUsedDriverInfo);
    EXPECT_EQ(hud->textDriverDisplayName->text, "Rookie");
    EXPECT_EQ(hud->imageDriver->sprite, "Rookie");
    EXPECT_TRUE(hud->imageDriver->gameObject().activeSelf());
    // The catalog's grade is t1; the panel shows its text, not the code.
    EXPECT_EQ(hud->textDriverGrade->text, "BASIC");
    // RookieCatalog defines no upgrade level, and the panel shows level 1.
    EXPECT_EQ(hud->textDriverUpgradeLevel->text, "LV.1");
    // The opponent's turn before its items arrived: the panel goes out, not in empty.
    hud->HideTimer();
    hud->SetCurrentTurnProfile(false);
    hud->SetAnimDriverUI(true);
    EXPECT_FALSE(hud->isDriverAnim);
}

TEST(RuleContextPopup, AMessageOfThreeLinesOrMoreTakesTheLargeFontAndGrows) {
    World world;
    World::Scope scope(world);
    GameObject* g = CreateUiObject(world, "Rules");
    // The panel starts at a height of 700, the value that the checks below compare with.
    g->GetComponent<RectTransform>()->SetSizeDelta({900, 700});
    auto* popup = g->AddComponent<Vantor::UI::UIRuleContextPopup>();
    GameObject* label = CreateUiObject(world, "Message", g);
    label->GetComponent<RectTransform>()->SetSizeDelta({800, 600});
    popup->messageText = label->AddComponent<Text>();
    popup->messageText->fontSize = 50;
    popup->SetMessage("one\ntwo");
    // Two lines leave both the font and the panel alone.
    EXPECT_EQ(popup->messageText->fontSize, 50);
    EXPECT_FLOAT_EQ(g->GetComponent<RectTransform>()->sizeDelta().y, 700);
    popup->SetMessage("1\n2\n3");
    EXPECT_EQ(popup->messageText->fontSize, 73);
    // Three lines take the larger font but still fit in the 700. The panel grows only for the five
    // lines that follow, to 900.
    EXPECT_FLOAT_EQ(g->GetComponent<RectTransform>()->sizeDelta().y, 700);
    popup->SetMessage("1\n2\n3\n4\n5");
    EXPECT_FLOAT_EQ(g->GetComponent<RectTransform>()->sizeDelta().y, 900);
}
