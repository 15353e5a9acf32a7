/*
 * Tests the achievement popup from stored progress down to the drawn cells and the taking of a
 * reward, with each test run both in process and over HTTP. A test first calls Start, which
 * connects the account, builds the popup and registers the social screens with a badge. Progress
 * then reaches the shared AchievManager as JSON or as a reported step, and showing the popup turns
 * it into sorted rows. Order reads those rows from the list's records, while Cell and TextOf look
 * at the cells that draw them.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"
#include "game/account/AchievManager.h"
#include "game/core/ContentRoot.h"
#include "game/shop/AchievementCellView.h"
#include "game/shop/AchievementEnhancedScroller.h"
#include "game/shop/ShopSocialScreens.h"
#include "game/shop/ShopWidgets.h"
#include "game/shop/UIAchivement.h"
#include "tests/common/SourceTree.h"
#include "tests/game/account/AccountFixture.h"
#include "tests/game/shop/ShopCanvas.h"

namespace AccountTest {
namespace {

// The name doubles as the title, and fields not set here, such as isHide, keep their defaults. The
// total is the number of steps to finish, which the progress text shows after the slash.
AchievInfo Def(const std::string& name, double total, ERewardType type, const std::string& reward,
               int amount) {
    AchievInfo a;
    a.name = a.uiTitle = name;
    a.totalStep = total;
    a.rewardType = type;
    a.reward = reward;
    a.rewardAmount = amount;
    return a;
}

class AchievementListTest : public AccountFixture {
protected:
    // The test framework does not call this by itself, unlike SetUp, so each test has to do so
    // first. The badge goes into glue before Register receives it, and TearDown unregisters the
    // same glue object.
    void Start() {
        ContentRoot::Set(*world, SourceContent());
        Connect();
        Engine::GameObject* canvas = ShopTest::MakeCanvas(*world);
        popup = UIAchivement::Build(*world, canvas);
        popup->Initialize();
        badge = Engine::CreateUiObject(*world, "Badge", canvas);
        glue.achievementBadge = badge;
        SocialScreens::Register(*world, glue);
        manager = AchievManager::Instance();
    }
    void TearDown() override {
        // Unregister uses the world, so it comes before the base class's TearDown.
        SocialScreens::Unregister(*world, glue);
        AccountFixture::TearDown();
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        // The records cover the whole list, including rows that have no cell at the moment. The
        // cast is unchecked and relies on every record being a RowAchievementData.
        for (const auto& r : popup->scroller->_data)
            out.push_back(static_cast<RowAchievementData&>(*r).name);
        return out;
    }
    AchievementCellView* Cell(int row) {
        return static_cast<AchievementCellView*>(
            popup->scroller->scroller->GetCellViewAtDataIndex(row));
    }
    std::string TextOf(AchievementCellView* cell, const char* path) {
        auto* t = ShopWidgets::Find<Engine::Text>(cell->gameObject(), path);
        // A missing text gives "?", so a wrong path shows up as a failed comparison and not as a
        // crash.
        return t ? t->text : "?";
    }
    ShopSocialScreens glue;
    Engine::GameObject* badge = nullptr;
    UIAchivement* popup = nullptr;
    AchievManager* manager = nullptr;
};

TEST_P(AchievementListTest, RewardsToTakeComeFirstThenProgressThenTakenRewards) {
    Start();
    // The manager's list is replaced, so the expected order and counts depend on these six
    // definitions alone.
    manager->achievInfoList = {Def("A", 1, ERewardType::Currency, "GC", 500),
                               Def("B", 10, ERewardType::Currency, "GC", 1500),
                               Def("C", 1, ERewardType::Currency, "GJ", 30),
                               Def("D", 1, ERewardType::Item, "Ball-T3-0020004", 3),
                               Def("E", 50, ERewardType::Currency, "GC", 25000)};
    AchievInfo hidden = Def("H", 1, ERewardType::Currency, "GC", 1);
    hidden.isHide = true;
    manager->achievInfoList.push_back(hidden);
    // A is finished and its reward taken, B is under way, C and D are finished with rewards
    // waiting. E and H have no entry, which leaves E in the list as not started.
    manager->SetCompletedData(R"({"A":{"PercentCompleted":100,"ReciveReward":true},)"
                              R"("B":{"PercentCompleted":40,"ReciveReward":false},)"
                              R"("C":{"PercentCompleted":100,"ReciveReward":false},)"
                              R"("D":{"PercentCompleted":100,"ReciveReward":false}})");
    manager->Setup();
    popup->Show(true);
    StepSeconds(0.1f);
    // D and C can be taken, B stands at 40 percent, E at nothing, and A is already taken. D leads
    // C although it was defined later, so the order within a group is not simply that of the
    // definitions. H is hidden and has no row.
    EXPECT_EQ(Order(), (std::vector<std::string>{"D", "C", "B", "E", "A"}));
    // The 3 are A, C and D: a finished achievement counts whether or not its reward was taken.
    EXPECT_EQ(popup->scroller->completeCountText->text, "3 / 6");  // hidden ones counted too

    AchievementCellView* d = Cell(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TextOf(d, "RewardAmount"), "x3");
    EXPECT_TRUE(d->gameObject().Find("Receive")->activeSelf());
    AchievementCellView* b = Cell(2);
    // Thousands are cut, not rounded: 1500 reads "1K", and 25000 further down reads "25K".
    EXPECT_EQ(TextOf(b, "RewardAmount"), "1K");
    // The stored value is a percentage, and the text turns it into steps: 40 percent of 10 gives
    // 4.
    EXPECT_EQ(TextOf(b, "Progress/Text"), "4 / 10");
    EXPECT_FALSE(b->gameObject().Find("Receive")->activeSelf());
    EXPECT_EQ(TextOf(Cell(3), "RewardAmount"), "25K");
    AchievementCellView* a = Cell(4);
    EXPECT_TRUE(a->gameObject().Find("Complete")->activeSelf());
    EXPECT_FALSE(a->gameObject().Find("Receive")->activeSelf());
}

TEST_P(AchievementListTest, AWonMatchCompletesAnAchievementWhoseRewardIsTakenFromTheList) {
    Start();
    // Progress starts empty here, while the definitions stay those the manager already holds,
    // since this test puts in none of its own.
    manager->SetCompletedData("{}");
    manager->Setup();
    // A first won match, as the match reports it.
    std::optional<bool> reported;
    // The answer may come later, so the test steps until the callback has filled the optional;
    // empty means no answer yet, which a plain bool could not tell from false. The name reported
    // is "Win1vs1", while the row it completes is "FirstWin".
    manager->ReportAchievement("Win1vs1", 1, [&](bool ok) { reported = ok; });
    ASSERT_TRUE(Step([&] { return reported.has_value(); }));
    EXPECT_TRUE(badge->activeSelf());
    popup->Show(true);
    EXPECT_FALSE(badge->activeSelf());  // opening the list clears the badge
    EXPECT_FALSE(manager->IsNewAchievement);
    StepSeconds(0.1f);
    ASSERT_FALSE(Order().empty());
    ASSERT_EQ(Order().front(), "FirstWin");
    AchievementCellView* cell = Cell(0);
    ASSERT_NE(cell, nullptr);
    // Coins are noted just before the tap, so the reward is checked as a gain of 500 whatever the
    // account started with.
    const int coins = player->Coin;
    cell->gameObject().Find("Receive")->GetComponent<Engine::Button>()->onClick.Invoke();
    // Completed here means that the reward has been taken, not merely that the goal was reached.
    // The state changes once the request is answered, so the coins and the cell's look are checked
    // only after this wait.
    ASSERT_TRUE(Step([&] { return cell->_rowData.state == EAchievState::Completed; }));
    EXPECT_EQ(player->Coin, coins + 500);
    EXPECT_TRUE(cell->gameObject().Find("Complete")->activeSelf());
    EXPECT_FALSE(screens.waitingShown);
    EXPECT_TRUE(manager->IsRecivedReward("FirstWin"));
    // Opened again, the row has moved to the end.
    popup->Hide(false);
    popup->Show(true);
    EXPECT_EQ(Order().back(), "FirstWin");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, AchievementListTest,
                         testing::Values(Path::InProcess, Path::Http), PathName);

}  // namespace
}  // namespace AccountTest
