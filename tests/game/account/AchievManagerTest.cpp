/*
 * Follows achievements from a report to the reward: a reported id finds its definition, the
 * back-end takes the progress, and the answer moves the local steps, the completed state, the
 * badge and the games service. Two keys are in use: reports and the games service go by an id such
 * as Win1vs1More, saved progress by the definition's name, here TasteOfVictory. Start has to run
 * before manager is used. A test that wants saved progress calls SetCompletedData and then Setup,
 * which turns percents into steps.
 */
#include <algorithm>

#include "game/account/AccountMatchAccount.h"
#include "game/account/AchievManager.h"
#include "services/social/DesktopSocial.h"
#include "tests/game/account/RewardFixture.h"

namespace AccountTest {
namespace {

// Adds a desktop games service to the reward fixture, so a test can see which completions are
// passed on to it.
class AchievManagerTest : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        auto s = std::make_unique<Services::DesktopSocial>(*world);
        social = s.get();
        Services::Social::Install(*world, std::move(s));
    }
    // manager is null until this has run. The check on the list stops early when no definitions
    // were loaded, since the tests look entries up in it.
    void Start() {
        RewardFixture::Start();
        manager = AchievManager::Instance();
        ASSERT_FALSE(manager->achievInfoList.empty());
    }
    // Sends one report and steps until it is answered. The optional separates a false answer from
    // none: both return false, but a missing answer also fails the test here.
    bool Report(const std::string& id, double progress) {
        std::optional<bool> ok;
        manager->ReportAchievement(id, progress, [&](bool r) { ok = r; });
        EXPECT_TRUE(Step([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
    // Looks up by reported id, or by name for a definition without one. The reference is to the
    // manager's own entry, so a test can keep it and watch currentStep change with later reports.
    AchievInfo& Info(const std::string& name) {
        AchievInfo* a = manager->GetAchievInfoWithGPGS(name);
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    // The sign-in's answer is ignored; a few frames are stepped so that it can take effect before
    // the first report.
    void SignInGamesService() {
        social->SignIn(Services::Social::Network::GamesService, [](auto, const auto&) {});
        StepSeconds(0.1f);
    }
    Services::DesktopSocial* social = nullptr;
    AchievManager* manager = nullptr;
};

TEST_P(AchievManagerTest, TheDefinitionsFollowTheTextTableAndTheServersRewards) {
    Start();
    // One listed definition per row of the text table, hidden counters after them.
    const auto& list = manager->achievInfoList;
    // The min keeps the range inside a list shorter than 37. The count then falls short and the
    // ASSERT ends the test before the next check steps 37 entries in.
    ASSERT_EQ(std::count_if(list.begin(), list.begin() + std::min<size_t>(37, list.size()),
                            [](const AchievInfo& a) { return !a.isHide; }),
              37);
    EXPECT_TRUE(std::all_of(list.begin() + 37, list.end(), [](const AchievInfo& a) { return a.isHide; }));
    EXPECT_EQ(list.front().name, "FinallyYouSignedIn");
    const AchievInfo& companion = Info("LifeCompanion");
    EXPECT_EQ(companion.rewardType, ERewardType::Item);
    EXPECT_EQ(companion.reward, "Ball-T3-0020004");
    // Looked up by the games-service id first, by name when it has none.
    EXPECT_EQ(manager->GetAchievInfoWithGPGS("ThreePerfectShots")->name, "PerfectShot");
    // This definition has an id of its own, ThreePerfectShots, so its name alone does not find it.
    EXPECT_EQ(manager->GetAchievInfoWithGPGS("PerfectShot"), nullptr);
    EXPECT_EQ(manager->GetAchievInfoWithGPGS("Nothing"), nullptr);
}

TEST_P(AchievManagerTest, ASteppedAchievementProgressesToItsRewardAndTheBadge) {
    Start();
    SignInGamesService();
    // An empty object still creates the progress map. Without that map a completion is neither
    // recorded by name nor passed to the games service.
    manager->SetCompletedData("{}");
    manager->Setup();
    AchievInfo& a = Info("Win1vs1More");  // ten wins
    ASSERT_EQ(a.totalStep, 10);
    // The progress given is a number of steps, not a percent: nine reports of 1 make nine of ten
    // steps, which is 90 percent.
    for (int win = 1; win < 10; ++win) ASSERT_TRUE(Report("Win1vs1More", 1));
    EXPECT_EQ(a.currentStep, 9);
    EXPECT_FALSE(a.completed);
    EXPECT_FALSE(rewards.achievementBadge);
    // The server holds 90 percent: a claim now grants nothing.
    std::optional<int> claimed;
    // A refused claim shows a notice and does not call back, so the test waits for the notice and
    // claimed stays empty.
    AchievManager::Instance()->GetReward("Win1vs1More", [&] { claimed = 1; });
    ASSERT_TRUE(Step([&] { return !screens.notices.empty(); }));
    EXPECT_EQ(screens.notices.back().message, "popup:ACHIEVEMENT_REWARD_FAILED");
    EXPECT_FALSE(claimed);

    // The tenth step makes 100 percent, and this one answer sets the completed state, the badge
    // and the new-achievement mark.
    ASSERT_TRUE(Report("Win1vs1More", 1));
    EXPECT_TRUE(a.completed);
    EXPECT_TRUE(rewards.achievementBadge);
    EXPECT_TRUE(manager->IsNewAchievement);
    EXPECT_EQ(manager->achievCompletedDic->at("TasteOfVictory").PercentCompleted, 100);
    // The games service is keyed by the reported id, while the map checked just above uses the
    // definition's name.
    EXPECT_EQ(social->achievements.at("Win1vs1More"), 100);
    // Complete: a further report answers false at once and sends nothing.
    const int sent = player->SendCount("ReportAchievement");
    EXPECT_FALSE(Report("Win1vs1More", 1));
    EXPECT_EQ(player->SendCount("ReportAchievement"), sent);

    const int coins = player->Coin;
    manager->GetReward("Win1vs1More", [&] { claimed = 1; });
    ASSERT_TRUE(Step([&] { return claimed.has_value(); }));
    EXPECT_EQ(player->Coin, coins + 500);
    // The mark for a taken reward is kept under the definition's name too, not under the id the
    // claim used.
    manager->SetReciveReward("TasteOfVictory");
    EXPECT_TRUE(manager->IsRecivedReward("TasteOfVictory"));

    // Device and server clocks move on together by an hour, and the second claim is still refused.
    deviceNow += std::chrono::hours(1);
    // Without this the wait below would end at once on the notice left by the first refusal.
    screens.notices.clear();
    manager->GetReward("Win1vs1More", [&] { claimed = 2; });
    ASSERT_TRUE(Step([&] { return !screens.notices.empty(); }));
    EXPECT_EQ(screens.notices.back().message, "popup:ALREADY_ACHIEVEMENT_REWARD");
    // Still 1, since the second claim's callback would have written 2; the coins likewise show
    // that the 500 were paid once.
    EXPECT_EQ(*claimed, 1);
    EXPECT_EQ(player->Coin, coins + 500);
}

TEST_P(AchievManagerTest, SetupTurnsSavedPercentsIntoSteps) {
    Start();
    // 40 percent of ten steps gives step 4. An entry at 100 is complete, and one missing from the
    // saved data, such as Lose1vs1, starts at step 0.
    manager->SetCompletedData(
        R"({"TasteOfVictory":{"PercentCompleted":40,"ReciveReward":false},)"
        R"("FinallyYouSignedIn":{"PercentCompleted":100,"ReciveReward":true}})");
    manager->Setup();
    EXPECT_EQ(Info("Win1vs1More").currentStep, 4);
    EXPECT_FALSE(Info("Win1vs1More").completed);
    EXPECT_TRUE(Info("FinallyYouSignedIn").completed);
    EXPECT_EQ(Info("Lose1vs1").currentStep, 0);
    EXPECT_FALSE(Info("Lose1vs1").completed);
    // A completion report of a complete achievement calls nobody.
    bool called = false;
    // This form takes no progress and reports the whole achievement. Unlike the form with a
    // progress value, which answers false when already complete, it stays silent.
    manager->ReportAchievement("FinallyYouSignedIn", [&](bool) { called = true; });
    // There is no answer to wait for, so about 30 frames are run to give a wrong callback time to
    // arrive.
    StepSeconds(0.5f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(world->log.Contains("Already achievement complete : FinallyYouSignedIn"));
}

TEST_P(AchievManagerTest, WithoutSavedProgressCompletionsStillShowTheBadge) {
    Start();
    SignInGamesService();
    // Called without SetCompletedData, so the progress map stays null, which is a different state
    // from an empty map.
    manager->Setup();
    ASSERT_FALSE(manager->achievCompletedDic);
    std::optional<bool> ok;
    manager->ReportAchievement("FinallyYouSignedIn", [&](bool r) { ok = r; });
    ASSERT_TRUE(Step([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    EXPECT_TRUE(Info("FinallyYouSignedIn").completed);
    EXPECT_TRUE(rewards.achievementBadge);
    EXPECT_FALSE(manager->achievCompletedDic);
    // Signed in, yet nothing was passed on: the games service is told of a completion only when
    // the progress map exists.
    EXPECT_TRUE(social->achievements.empty());
    // Asking whether a reward was taken makes the empty map.
    EXPECT_FALSE(manager->IsRecivedReward("FinallyYouSignedIn"));
    EXPECT_TRUE(manager->achievCompletedDic);
}

// Uses Connect instead of Start because the progress has to be on the back-end before the load
// reads it. manager therefore stays null and the test fetches its own pointer.
TEST_P(AchievManagerTest, TheStartUpLoadReadsTheSavedProgressAndReportsTheLinkedAccount) {
    Connect();
    // The back-end's own record of earlier progress.
    bool reported = false;
    // Goes past the manager straight to the back-end, so it gives the definition's name and a
    // percent. 30 percent of ten steps comes back as step 3.
    player->ReportAchievement("TasteOfVictory", 30, [&](bool) { reported = true; });
    ASSERT_TRUE(Step([&] { return reported; }));
    // Set before the load, which is what reports the sign-in achievement for a linked account.
    player->loginType = ELoginType::Google;
    player->LoadPlayfabUserData();
    ASSERT_TRUE(Step([&] { return player->IsLoadComplete(); }));
    AchievManager* m = AchievManager::Instance();
    EXPECT_EQ(m->GetAchievInfoWithGPGS("Win1vs1More")->currentStep, 3);
    // Waits separately, as that report may still be unanswered when the load is complete.
    ASSERT_TRUE(Step([&] { return m->IsCompleted("FinallyYouSignedIn"); }));
    EXPECT_TRUE(rewards.achievementBadge);
}

TEST_P(AchievManagerTest, ANewCaddieOrLegendDriverCompletesItsAchievement) {
    Start();
    // Fills in only the class, the item id and an instance id made from it, such as
    // Avatar-T1-0000000-new.
    auto instance = [](const char* cls, const char* id) {
        Services::ItemInstance i;
        i.itemClass = cls;
        i.itemId = id;
        i.itemInstanceId = std::string(id) + "-new";
        return i;
    };
    InventoryArchive::Instance()->AddBadge(instance("avatar", "Avatar-T1-0000000"));
    ASSERT_TRUE(Step([&] { return manager->IsCompleted("LifeCompanion"); }));
    // The avatar completes only its own achievement; the driver one needs a driver of grade t5.
    EXPECT_FALSE(manager->IsCompleted("IamLegend"));
    // Searches the catalog for a t5 driver so that the test does not depend on one item id. It is
    // empty when there is none, which the ASSERT below catches.
    const std::string legend = [&] {
        for (const auto& [id, item] : player->dicCatalogs)
            if (item.itemClass == "driver" && player->GetCatalogCustomData(id, "grade") == "t5")
                return id;
        return std::string();
    }();
    ASSERT_FALSE(legend.empty());
    InventoryArchive::Instance()->AddBadge(instance("driver", legend.c_str()));
    ASSERT_TRUE(Step([&] { return manager->IsCompleted("IamLegend"); }));
}

TEST_P(AchievManagerTest, TheMatchsReportsReachTheirAchievementsByRole) {
    Start();
    // Has to come before MatchAccount::Of is used, as it puts the account behind the interface
    // that the match reports to.
    AccountMatchAccount::Install(*world);
    // Three perfect shots in one game, as the match flow reports them.
    MatchAccount::Of(*world).ReportAchievement("ThreePerfectShots", 1);
    // A single report of 1 is enough here, since this achievement has one step.
    ASSERT_TRUE(Step([&] { return manager->IsCompleted("ThreePerfectShots"); }));
    EXPECT_EQ(manager->GetAchievInfoWithGPGS("ThreePerfectShots")->name, "PerfectShot");
    EXPECT_TRUE(rewards.achievementBadge);
    // A golf tee used: one of thirty steps.
    MatchAccount::Of(*world).ReportAchievement("StartWithGolfTee", 1);
    // The count includes the perfect-shot report, so 2 means the tee report has gone out. It
    // counts sends, not answers, hence the extra 0.2 seconds before the step is read.
    ASSERT_TRUE(Step([&] { return player->SendCount("ReportAchievement") == 2; }));
    StepSeconds(0.2f);
    EXPECT_EQ(manager->GetAchievInfoWithGPGS("StartWithGolfTee")->currentStep, 1);
    EXPECT_FALSE(manager->IsCompleted("StartWithGolfTee"));
    // The match asks by the same role: complete, begun, and one the account has not.
    const MatchAccount& match = MatchAccount::Of(*world);
    EXPECT_TRUE(match.IsAchievementCompleted("ThreePerfectShots"));
    EXPECT_FALSE(match.IsAchievementCompleted("StartWithGolfTee"));
    // An id without a definition answers false, so the match can ask for one without checking
    // first.
    EXPECT_FALSE(match.IsAchievementCompleted("NoSuchRole"));
}

// A game's end reports several achievements at once; each answer settles its own.
TEST_P(AchievManagerTest, ReportsSentTogetherEachCompleteTheirOwnAchievement) {
    Start();
    manager->SetCompletedData("{}");
    manager->Setup();
    // Both reports go out before a frame is stepped, so they are under way together. Separate
    // results show that each callback belongs to its own report.
    std::optional<bool> played, lost;
    manager->ReportAchievement("Play1vs1", 1, [&](bool ok) { played = ok; });
    manager->ReportAchievement("Lose1vs1", 1, [&](bool ok) { lost = ok; });
    ASSERT_TRUE(Step([&] { return played.has_value() && lost.has_value(); }));
    EXPECT_TRUE(*played);
    EXPECT_TRUE(*lost);
    EXPECT_TRUE(manager->IsCompleted("Play1vs1"));  // one game
    EXPECT_EQ(manager->achievCompletedDic->at("BeginnersLuck").PercentCompleted, 100);
    EXPECT_FALSE(manager->IsCompleted("Lose1vs1"));  // one loss of ten
    // The loss moves one of ten steps, while the single game played completes its achievement; a
    // mix-up of the answers would swap the two results.
    EXPECT_EQ(Info("Lose1vs1").currentStep, 1);
    EXPECT_TRUE(rewards.achievementBadge);
}

// Every id the game reports reaches its definition, and the server takes the report.
TEST_P(AchievManagerTest, EveryReportedIdHasADefinitionTheServerKnows) {
    Start();
    struct Case {
        const char* id;
        const char* name;  // the definition it reaches
    };
    // Each id appears once on purpose: a report for a completed achievement answers false, so
    // repeating a one-step id would fail the last check of the loop.
    const Case cases[] = {
        {"Play1vs1", "BeginnersLuck"},         {"Lose1vs1", "BitterLife"},
        {"Lose1vs1More", "YoureTooNice"},      {"Win1vs1", "FirstWin"},
        {"Win1vs1More", "TasteOfVictory"},     {"Win1vs1Most", "YoureARealHustler1"},
        {"WinWithoutBallItem", "TrueMaster"},  {"AllInWin", "LifeIsAGamble"},
        {"AllInLose", "UpsAndDowns"},          {"ClimbersCliff10Wins", "NoobClimber"},
        {"MiddleWater10Wins", "IdontQuit"},    {"SurfinUSA10Wins", "WaveRunsThroughIt"},
        {"RoyalCreek10Wins", "ToReachTheHigher"}, {"AngelMounds10Wins", "NotBadAtAll"},
        {"PalmPoint10Wins", "PalmPoint10Wins"}, {"Discovery10Wins", "Discovery10Wins"},
        {"PalmPointAndDiscovery", "ConquerorOfIsland1"}, {"ReachScore200", "GoodByeToNewbie"},
        {"WinningStreak5", "YoureARealHustler2"}, {"LongDrive", "PrinceOfLongShot"},
        {"FriendMatch", "IntroducingMyFriend"}, {"QuitGame", "QuitGame"},
        {"HOTCHILI", "FeelTheSpice"},          {"DESERTFOX", "BunkerIsSoEasyToMe"},
        {"PIERROT", "GodOfControls"},          {"GHOST", "GoneWithTheWind"},
        {"EasyWarmUp", "WarmingUp"},           {"MovingBalloon", "IloveBalloons"},
        {"DesertHighway", "ISaidStright"},     {"CrossTheRiver", "OverTheRiver"},
        {"AllChallenges", "TheMiniGameOfThrones"}, {"StartWithGolfTee", "TeeIsTheKey"},
        {"ThreeFieldIn", "ScentOfAMaster"},    {"ThreeFieldInPalmPoint", "ConquerorOfIsland2"},
        {"ThreeFieldInDiscovery", "ConquerorOfIsland3"}, {"ThreePerfectShots", "PerfectShot"},
        {"FinallyYouSignedIn", "FinallyYouSignedIn"}, {"LifeCompanion", "LifeCompanion"},
        {"IamLegend", "IamLegend"},
    };
    for (const Case& c : cases) {
        // Names the current id in a failure message, which would otherwise not tell the rows
        // apart.
        SCOPED_TRACE(c.id);
        const AchievInfo* a = manager->GetAchievInfoWithGPGS(c.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->name, c.name);
        // True means the back-end accepted the report. One-step achievements complete here and
        // longer ones move on by a step.
        EXPECT_TRUE(Report(c.id, 1));
    }
}

// Runs each test above twice, in-process and over HTTP, with the path's name in the test's name.
INSTANTIATE_TEST_SUITE_P(BothPaths, AchievManagerTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
