/*
 * These tests run the start-up load against the back end and check the order of its steps, the
 * progress bar, the retries and the notices that stop it. Each step is marked through
 * SetCompletePlayfabData, which also moves the bar; once the last one is marked, the completion
 * chain runs. The order is read back from the captured log. Other tests fill the step tables by
 * hand or call the maintenance check alone. Connect comes before these calls, and the device's
 * version code is set before Connect.
 */
#include <cmath>

#include "engine/files/DataFolder.h"
#include "services/backend/TitleContent.h"
#include "tests/game/account/AccountFixture.h"

namespace AccountTest {
namespace {

using Packet = PlayerData::PlayfabPacket;

class StartupLoadTest : public AccountFixture {
protected:
    // The base set-up runs first because the device is touched right after it. The 100 is the
    // middle part of the version key that the first test checks after Connect.
    void SetUp() override {
        AccountFixture::SetUp();
        device->versionCode = 100;  // the seed's version key "1.0.0-100-g"
    }
    // Used by tests that expect the load to finish; one that expects it to stop has to call
    // LoadPlayfabUserData itself, since the wait here would fail.
    void Load() {
        player->LoadPlayfabUserData();
        ASSERT_TRUE(Step([&] { return player->IsLoadComplete(); }));
        StepSeconds(1.f);  // late replies must not run the chain again
    }
    // The order in which the steps were marked done, from the log.
    std::vector<std::string> DoneOrder() const {
        std::vector<std::string> order;
        // The searched text, with its trailing space, is 23 characters long, so substr leaves the
        // step name. Both have to change together if the log line changes.
        for (const auto& entry : world->log.Captured())
            if (auto at = entry.message.find("SetCompletePlayfabData "); at != std::string::npos)
                order.push_back(entry.message.substr(at + 23));
        return order;
    }
};

TEST_P(StartupLoadTest, FillsTheMirrorInStepOrderAndCompletesOnce) {
    Connect();
    EXPECT_EQ(player->versionKey, "1.0.0-100-g");
    EXPECT_EQ(player->listTitleKeys,
              (std::vector<std::string>{"1.0.0-100-g", "PurchaseRewardBoxCost",
                                        "AdMovieBoxCoolTime", "GameMovieShareURL", "CommonData"}));
    Load();
    // Title data, user data and the catalog come first; read-only data follows the
    // reward-box set-up, the shop pages follow the read-only data.
    const auto order = DoneOrder();
    // Seven steps, one mark each; a step marked twice would make this 8.
    ASSERT_EQ(order.size(), 7u);
    // A name that is not in the log gets position 7, behind the ones that were found.
    auto pos = [&](const char* name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    EXPECT_LT(pos("GetCatalogItems"), pos("GetUserInventory"));
    EXPECT_LT(pos("GetTitleData"), pos("GetUserReadOnlyData"));
    EXPECT_LT(pos("GetTitleData"), pos("GetShopItemList1"));
    // The bar never goes back, moves in steps of 0.07 and ends full.
    ASSERT_FALSE(screens.progress.empty());
    // For example 0.42 / 0.07 is 6. The tolerance absorbs float rounding, and the full bar needs
    // its own exception because 1 / 0.07 is about 14.29.
    for (float p : screens.progress) {
        const float steps = p / 0.07f;
        EXPECT_TRUE(p == 1.f || std::fabs(steps - std::round(steps)) < 1e-4f) << p;
    }
    EXPECT_EQ(screens.progress.back(), 1.f);
    EXPECT_TRUE(screens.loadingBarShown);
    // Checked after the extra second in Load, so a late reply that ran the completion chain again
    // would show as 2 here and in the fade-outs.
    EXPECT_EQ(player->LoadCompleteCount(), 1);
    EXPECT_EQ(screens.fadeOuts, 1);
    EXPECT_TRUE(screens.notices.empty());
    // What the load brought.
    EXPECT_EQ(player->PlayfabCatalogVersion, "v1");
    EXPECT_EQ(player->MatchVersion, "1.0");
    EXPECT_EQ(player->listPurchaseRewardBoxCost, (std::vector<int>{0, 0, 50, 100}));
    EXPECT_EQ(player->commonData.aiMatchCount, 3);
    EXPECT_FALSE(player->dicCatalogs.empty());
    // A new account holds no items: the inventory is asked three more times, then taken.
    EXPECT_EQ(world->log.Count("IsRetryPlayfabData "), 3u);
    EXPECT_GE(screens.shownCoin, 0);
    EXPECT_EQ(player->listRewardBox, std::vector<std::string>(4, "none"));
    EXPECT_EQ(player->dicGameMovieShareURL["All"], "https://example.com/golf/movie");
    // A new account's tutorial box is claimed at the end, once; the next load leaves it.
    ASSERT_TRUE(Step([&] { return !player->IsTutorialBox(); }));
    EXPECT_EQ(player->SendCount("GetRewardBox"), 1);
    // Its cards are shown as granted.
    EXPECT_FALSE(screens.cards.empty());
    EXPECT_EQ(screens.cardBoxType, 1);
    // Emptied so that cards shown by the second load could be noticed.
    screens.cards.clear();
    player->LoadPlayfabUserData();
    // The counter runs on across loads, so the end of the second one is a count of 2.
    ASSERT_TRUE(Step([&] { return player->LoadCompleteCount() == 2; }));
    StepSeconds(1.f);
    EXPECT_EQ(player->SendCount("GetRewardBox"), 1);
    EXPECT_TRUE(screens.cards.empty());
}

TEST_P(StartupLoadTest, ProgressShowsTheFirstUnfinishedStep) {
    Connect();
    // The table walk alone, without the requests: fill the tables as the load does.
    for (int i = 0; i < 7; ++i) player->dicCompletePlayfabData[static_cast<Packet>(i)] = false;
    // The rows build on each other, since marks are kept. After the second row three steps are
    // done, yet the bar stays at 0.14: it follows the first gap, not the number of finished steps.
    // After the third row GetTitleData alone is open, at 0.42, and marking it fills the bar.
    struct Case {
        std::vector<Packet> done;
        float bar;
        int completions;
    } cases[] = {
        {{Packet::GetUserData}, 0.14f, 0},
        {{Packet::GetCatalogItems, Packet::GetUserInventory}, 0.14f, 0},
        {{Packet::GetUserReadOnlyData, Packet::GetShopItemList1, Packet::GetShopItemList2},
         0.42f,
         0},
        {{Packet::GetTitleData}, 1.f, 1},
        {{Packet::GetTitleData}, 1.f, 1},  // marked again: the chain stays run once
    };
    for (const auto& c : cases) {
        for (Packet p : c.done) player->SetCompletePlayfabData(p);
        EXPECT_NEAR(screens.shownProgress, c.bar, 1e-5f);
        EXPECT_EQ(player->LoadCompleteCount(), c.completions);
    }
    // Count is 7, one past the last step. It must be refused with a log line and not be taken for
    // a step.
    player->SetCompletePlayfabData(Packet::Count);
    EXPECT_TRUE(world->log.Contains("OnCompletePlayfabData invalid packet 7"));
}

// Asking uses up a retry: an allowance of 3 gives three times true, then false. Code that needs
// the answer twice has to keep it.
TEST_P(StartupLoadTest, RetriesOfAStepRunOutAfterThree) {
    Connect();
    player->dicRetryPlayfabData[Packet::GetUserInventory] = 3;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(player->IsRetryPlayfabData(Packet::GetUserInventory));
    EXPECT_FALSE(player->IsRetryPlayfabData(Packet::GetUserInventory));
}

TEST_P(StartupLoadTest, AMissingVersionKeyStopsTheLoadBehindTheUpdateNotice) {
    device->versionCode = 7;  // a build the title no longer lists
    Connect();
    player->LoadPlayfabUserData();
    ASSERT_TRUE(Step([&] { return !screens.notices.empty(); }));
    // The condition cannot come true, so this simply runs two seconds; its result is left unused
    // on purpose.
    Step([] { return false; }, 2.f);  // nothing more follows
    ASSERT_EQ(screens.notices.size(), 1u);
    EXPECT_EQ(screens.notices[0].message, "popup:HAS_UPDATE");
    EXPECT_FALSE(screens.notices[0].showRefuse);
    EXPECT_FALSE(player->IsLoadComplete());
    // The load halts before the catalog step is marked and before the reward boxes are set up on
    // the server.
    EXPECT_FALSE(player->dicCompletePlayfabData[Packet::GetCatalogItems]);
    EXPECT_EQ(player->SendCount("SetRewardBoxInfo"), 0);
    // Confirming opens the store page. The request is compared up to "id=", leaving the package
    // name out of the test.
    screens.notices[0].onConfirm();
    ASSERT_FALSE(device->requests.Lines().empty());
    EXPECT_NE(device->requests.Lines().back().find("OpenURL market://details?id="),
              std::string::npos);
}

TEST_P(StartupLoadTest, MaintenanceCheck) {
    // The skip list is separated by commas. In the fourth row it contains this build's key
    // 1.0.0-100-g, so the player passes in spite of maintenance; in the last row it names another
    // build and the player is stopped. With an empty message the notice falls back to the standard
    // text.
    struct Case {
        const char* maintenance;
        const char* skip;
        const char* message;  // nullptr: none
        bool passes;
        std::string notice;
    } cases[] = {
        {"false", "", nullptr, true, ""},
        {"True", "", nullptr, true, ""},  // only "true" starts maintenance here
        {"true", "", nullptr, false, "popup:SERVER_MAINTANENCE"},
        {"true", "0.9-1-g,1.0.0-100-g", nullptr, true, ""},
        {"true", "0.9-1-g", "Back at noon", false, "Back at noon"},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.maintenance) + " / " + c.skip);
        auto& content = service->Content();
        // The title data lives on the server and carries over from row to row, so all three values
        // are written each time, the message as empty text when the row has none.
        content.SetTitleData("Maintanence", c.maintenance);
        content.SetTitleData("MaintanenceSkip", c.skip);
        content.SetTitleData("MaintanenceMsg", c.message ? c.message : "");
        screens.notices.clear();
        screens.noticeShown = false;
        int passed = 0;
        // The log also grows across rows, so the end of this check is seen as a rise in the count.
        // Waiting for the callback would not do, because it does not run in the blocked rows.
        const size_t before = world->log.Count("GetMaintanenceTitleDataComplete");
        player->GetMaintanenceTitleData([&] { ++passed; });
        ASSERT_TRUE(
            Step([&] { return world->log.Count("GetMaintanenceTitleDataComplete") > before; }));
        EXPECT_EQ(passed, c.passes ? 1 : 0);
        if (c.notice.empty()) {
            EXPECT_TRUE(screens.notices.empty());
        } else {
            ASSERT_EQ(screens.notices.size(), 1u);
            EXPECT_EQ(screens.notices[0].message, c.notice);
            // Confirming the maintenance notice asks the device to quit. The flag is put back
            // afterwards so that the next row starts clean.
            screens.notices[0].onConfirm();
            EXPECT_TRUE(device->quitRequested);
            device->quitRequested = false;
        }
    }
}

TEST_P(StartupLoadTest, SavedUserDataIsPublicAndReadBackByTheLoad) {
    Connect();
    player->SavePlayfabUserData(
        {{"Reviewconfirm", "1"}, {"driver", "Driver-T1-0001000"}, {"BuyProduct", "p1:2"}});
    // The save must have been answered before the load starts, or the load could read the account
    // without these values. The text has to match the logged spelling.
    ASSERT_TRUE(Step([&] { return world->log.Contains("Update User Data Compelete"); }));
    Load();
    EXPECT_TRUE(player->isReviewConfirm);
    EXPECT_EQ(player->GetSelectItemId(ItemDefine::ECategory::driver), "Driver-T1-0001000");
    // The saved "p1:2" is read back as product p1 with a count of 2.
    EXPECT_EQ(player->GetBuyProductCount("p1"), 2);
    EXPECT_EQ(player->playerInfoData.score, 0);  // no record: 0
    player->SavePlayerData();
    // The file is expected as soon as SavePlayerData returns; no frame is stepped in between.
    EXPECT_TRUE(world->dataFolder().Exists("PlayerData.bytes"));
}

INSTANTIATE_TEST_SUITE_P(Paths, StartupLoadTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
