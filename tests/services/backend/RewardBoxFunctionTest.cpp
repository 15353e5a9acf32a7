#include "services/backend/RewardBoxFunctions.h"
#include "tests/services/backend/RewardFunctionFixture.h"

namespace BackendTest {
namespace {

using std::chrono::minutes;

class RewardBoxFunctionTest : public RewardFunctionFixture {
protected:
    void SetUp() override {
        RewardFunctionFixture::SetUp();
        // The match reward puts boxes into slots; the tests stand in for it.
        extraSetup = [](BackendService& s) {
            s.Functions().Register("TestPutBox", [](CloudContext& ctx, const json& a) -> json {
                return json{{"slot", PutRewardBox(ctx, a.at("type").get<int>())}};
            });
        };
    }
    int PutBox(int type) { return Call("TestPutBox", {{"type", type}})["slot"].get<int>(); }
    json Slot(const char* condition, int index, json extra = json::object()) {
        extra["condition"] = condition;
        extra["index"] = index;
        extra["catalogversion"] = "v1";
        return Call("RewardBox_0617", extra);
    }
    static std::string Value(const json& echo, const std::string& key) {
        return echo.at("Data").at(key).at("Value").get<std::string>();
    }
};

TEST_P(RewardBoxFunctionTest, ASlotIsUnlockedOpenedOnceWhenItsTimeHasComeAndEmptied) {
    StartPlayer();
    ASSERT_EQ(PutBox(2), 0);
    EXPECT_EQ(ReadOnly("RewardBox-1"), "unlock");
    EXPECT_EQ(Slot("Open", 0)["result"], "errortime");

    json unlock = Slot("Unlock", 0);
    ASSERT_EQ(unlock["result"], "ok");
    EXPECT_EQ(unlock["action"], "Unlock");
    EXPECT_EQ(Value(unlock["userData"], "RewardBox-1"), TimeText::Format(now + minutes(180)));
    EXPECT_EQ(Value(unlock["userDataBoxType"], "RewardBox-1-Type"), "2");
    EXPECT_EQ(Value(unlock["userDataBoxTotalMin"], "RewardBox-1-BoxTotlaMinTime"), "180");
    EXPECT_EQ(Value(unlock["userDataBoxAddTime"], "RewardBox-1-AddBoxTime"), TimeText::Format(now));

    now += minutes(179);
    const std::string before = Snapshot();
    EXPECT_EQ(Slot("Open", 0)["result"], "errortime");
    EXPECT_EQ(Snapshot(), before);

    now += minutes(1);
    json open = Slot("Open", 0);
    ASSERT_EQ(open["result"], "ok");
    EXPECT_EQ(open["action"], "Open");
    EXPECT_EQ(open["boxIndex"], "0");
    // The silver box's own bundle from the server's table, rolled through its drop tables.
    EXPECT_EQ(Root(open["rewardbox"]), "Bundle-0005700");
    EXPECT_GT(open["rewardbox"]["ItemGrantResults"].size(), 1u);
    EXPECT_EQ(Value(open["userData"], "RewardBox-1"), "none");
    EXPECT_EQ(ReadOnly("RewardBox-1-Type"), "0");
    EXPECT_EQ(ReadOnly("RewardBox-1-BoxTotlaMinTime"), "0");

    // The device's retry of a reply it lost gets the same answer; nothing more is granted.
    const std::string opened = Snapshot();
    EXPECT_EQ(Slot("Open", 0), open);
    EXPECT_EQ(Snapshot(), opened);
    PastReplayWindow();
    EXPECT_EQ(Slot("Open", 0)["result"], "failed");
    EXPECT_EQ(Snapshot(), opened);
}

TEST_P(RewardBoxFunctionTest, TimeClearChargesTheServersPriceForTheTimeLeft) {
    struct Case {
        int type;
        int waitedMinutes;
        bool unlocked;
        std::string result;
        int cost;
    } cases[] = {
        // The slot's price: the type's full price less a jewel per ten minutes waited.
        {2, 0, true, "ok", 18},    // silver: 18 jewels for 180 minutes
        {2, 45, true, "ok", 14},   // 2 h 15 min left
        {2, 175, true, "ok", 1},   // five minutes left
        {2, 0, false, "ok", 18},   // not started: the full price
        {2, 180, true, "ok", 0},   // ready: opened for nothing
        {3, 400, true, "ok", 0},   // gold, 36 for 480 minutes: never below nothing
        {3, 100, true, "ok", 26},  // 380 minutes left
        {1, 0, true, "ok", 0},     // bronze: no countdown, no price
        {4, 0, true, "Lack of jewelry", 72},
    };
    int device = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " waited " << k.waitedMinutes);
        TearDown();
        SetUp();
        StartPlayer("device-clear-" + std::to_string(device++));
        ASSERT_EQ(PutBox(k.type), 0);
        if (k.unlocked) {
            ASSERT_EQ(Slot("Unlock", 0)["result"], "ok");
        }
        now += minutes(k.waitedMinutes);
        const int jewels = Balance("GJ");
        const std::string before = Snapshot();
        // The discount the device computes is not the server's business.
        json r = Slot("TimeClear", 0, {{"discount", 1000}});
        EXPECT_EQ(r["result"], k.result);
        if (k.result != "ok") {
            EXPECT_EQ(Snapshot(), before);
            continue;
        }
        EXPECT_EQ(r["action"], "TimeClearOpen");
        EXPECT_EQ(r["cost"], k.cost);
        EXPECT_EQ(r["userVCurrency"]["Balance"], jewels - k.cost);
        EXPECT_EQ(r["userVCurrency"]["BalanceChange"], -k.cost);
        // The box may hold jewels: the grant's balance is the final one.
        const int granted = r["rewardbox"]["VirtualCurrency"]["GJ"].get<int>();
        EXPECT_GE(granted, jewels - k.cost);
        EXPECT_EQ(Balance("GJ"), granted);
        EXPECT_FALSE(r["rewardbox"]["ItemGrantResults"].empty());
        EXPECT_EQ(ReadOnly("RewardBox-1"), "none");
    }
}

TEST_P(RewardBoxFunctionTest, ALockedSlotIsBoughtAtItsTitlePriceOnce) {
    StartPlayer();
    EXPECT_EQ(ReadOnly("RewardBoxPurchase-3"), "");  // nothing written before the first use
    json r = Call("RewardBox", {{"condition", "Purchase"}, {"index", 2}});
    ASSERT_EQ(r["result"], "ok");
    EXPECT_EQ(r["action"], "Purchase");
    EXPECT_EQ(r["userVCurrency"]["Balance"], 0);  // 50 jewels at the start, the third slot costs 50
    EXPECT_EQ(Value(r["userData"], "RewardBoxPurchase-3"), "0");
    PastReplayWindow();
    EXPECT_EQ(Call("RewardBox", {{"condition", "Purchase"}, {"index", 2}})["result"], "failed");
    EXPECT_EQ(Call("RewardBox", {{"condition", "Purchase"}, {"index", 3}})["result"],
              "Lack of jewelry");
    EXPECT_EQ(ReadOnly("RewardBoxPurchase-4"), "-1");
    EXPECT_EQ(Call("RewardBox", {{"condition", "Purchase"}, {"index", 0}})["result"], "failed");
    EXPECT_EQ(Balance("GJ"), 0);
    // A bought slot takes boxes.
    EXPECT_EQ(PutBox(1), 0);
    EXPECT_EQ(PutBox(1), 1);
    EXPECT_EQ(PutBox(1), 2);
    EXPECT_EQ(PutBox(1), -1);
}

TEST_P(RewardBoxFunctionTest, AnAdCutShortensTheCountdownUpToTheCap) {
    StartPlayer();
    ASSERT_EQ(PutBox(4), 0);
    EXPECT_EQ(Call("SubstractRewardBoxTimer_0330", {{"BoxIndex", 0}})["result"], "failed");
    ASSERT_EQ(Slot("Unlock", 0)["result"], "ok");
    // 60, 90 and then 120 minutes, as the slot tells the player before each ad.
    TimePoint end = now + minutes(720);
    const int cuts[] = {60, 90, 120};
    for (int cut = 1; cut <= 3; ++cut) {
        PastReplayWindow();
        json r = Call("SubstractRewardBoxTimer_0330", {{"BoxIndex", 0}});
        ASSERT_EQ(r["result"], "ok") << cut;
        EXPECT_EQ(r["RewardBoxKey"], 0);
        EXPECT_EQ(r["AdTimeCount"], cut);
        end -= minutes(cuts[cut - 1]);
        EXPECT_EQ(r["BalanceTime"], TimeText::Format(end));
        // A resend of the same ad inside the window cuts nothing more.
        EXPECT_EQ(Call("SubstractRewardBoxTimer_0330", {{"BoxIndex", 0}}), r);
    }
    PastReplayWindow();
    EXPECT_EQ(Call("SubstractRewardBoxTimer_0330", {{"BoxIndex", 0}})["result"], "errorcount");
    EXPECT_EQ(ReadOnly("RewardBox-1-AdTime"), "3");

    // A cut longer than the time left makes the box ready.
    ASSERT_EQ(PutBox(2), 1);
    ASSERT_EQ(Slot("Unlock", 1)["result"], "ok");
    now += minutes(130);
    json r = Call("SubstractRewardBoxTimer_0330", {{"BoxIndex", 1}});
    EXPECT_EQ(r["BalanceTime"], "open");
    EXPECT_EQ(Slot("Open", 1)["result"], "ok");
}

TEST_P(RewardBoxFunctionTest, ThePointBoxFillsToTenAndOpensAfterItsWait) {
    StartPlayer();
    // Without a finished paid game there is nothing to count.
    EXPECT_EQ(Call("AddRewardPoint_0115", {{"FairwayCount", 3}})["added"], 0);
    for (int match = 0; match < 3; ++match) {
        PlayPaidGame(match == 1);
        json r = Call("AddRewardPoint_0115", {{"FairwayCount", 100}});  // three a match at most
        ASSERT_EQ(r["result"], "ok");
        EXPECT_EQ(r["added"], 3);
        PastReplayWindow();
        // The same game's points again (a retry, or a forged call) add none.
        EXPECT_EQ(Call("AddRewardPoint_0115", {{"FairwayCount", 3}})["added"], 0);
    }
    EXPECT_EQ(ReadOnly("RewardPointBox"), "9");
    json nine = Call("GetRewardBox_0115", json::object());
    EXPECT_EQ(nine["result"], "failed");
    EXPECT_TRUE(nine["rewardbox"]["ItemGrantResults"].empty());

    PlayPaidGame();
    json last = Call("AddRewardPoint_0115", {{"FairwayCount", 2}});
    EXPECT_EQ(last["added"], 1);  // capped at ten
    EXPECT_EQ(last["userData"]["Data"]["RewardPointBox"]["Value"], "10");
    json ten = Call("GetRewardBox_0115", json::object());
    ASSERT_EQ(ten["result"], "ok");
    EXPECT_EQ(ten["action"], "RewardPointBox");
    EXPECT_EQ(Root(ten["rewardbox"]), "Bundle-0002400");
    EXPECT_EQ(Value(ten["userData"], "RewardPointBox"), "0");
    EXPECT_EQ(Value(ten["userData"], "RewardPointBox-UpdateTime"),
              TimeText::Format(now + minutes(240)));

    PastReplayWindow();
    EXPECT_EQ(Call("AddRewardPoint_0115", {{"FairwayCount", 1}})["result"], "errortime");
    now += minutes(240);
    PlayPaidGame();
    EXPECT_EQ(Call("AddRewardPoint_0115", {{"FairwayCount", 1}})["added"], 1);
}

TEST_P(RewardBoxFunctionTest, AChestCostsItsServerPrice) {
    StartPlayer();
    json r = Call("BuyRewardBox_0522", {{"boxType", 0}, {"CatalogVersion", "v1"}});
    ASSERT_EQ(r["result"], "ok");
    EXPECT_EQ(r["type"], "0");
    EXPECT_EQ(Root(r["rewardbox"]), "Bundle-0005600");
    EXPECT_EQ(r["userVCurrency"]["BalanceChange"], -30);
    const std::string before = Snapshot();
    json poor = Call("BuyRewardBox_0522", {{"boxType", 3}, {"CatalogVersion", "v1"}});
    EXPECT_EQ(poor["result"], "Lack of jewelry");
    EXPECT_TRUE(poor["rewardbox"]["ItemGrantResults"].empty());
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(RewardBoxFunctionTest, ForgedRequestsAreRefusedWithNothingGranted) {
    StartPlayer();
    ASSERT_EQ(PutBox(1), 0);
    ASSERT_EQ(Slot("Unlock", 0)["result"], "ok");
    ExpectRefused({
        {"RewardBox_0617", {{"condition", "Open"}, {"index", 7}}},
        {"RewardBox_0617", {{"condition", "TimeClear"}, {"index", -1}}},
        {"RewardBox_0617", {{"condition", "Open"}, {"index", "0; DROP"}}},
        {"RewardBox_0617", {{"condition", "Open"}}},
        {"RewardBox_0617", {{"condition", "Add"}, {"index", 0}, {"winningStreak", 10}}},
        {"RewardBox_0617", {{"condition", "Gift"}, {"index", 0}}},
        {"RewardBox", {{"condition", "Purchase"}, {"index", 7}}},
        {"RewardBox", {{"condition", "Open"}, {"index", 0}}},
        {"SubstractRewardBoxTimer_0330", {{"BoxIndex", 9}}},
        {"AddRewardPoint_0115", {{"FairwayCount", -5}}},
        {"BuyRewardBox_0522", {{"boxType", 4}}},
        {"BuyRewardBox_0522", {{"boxType", -1}}},
    });
}

INSTANTIATE_TEST_SUITE_P(InProcess, RewardBoxFunctionTest, testing::Values(Path::InProcess),
                         PathName);

}  // namespace
}  // namespace BackendTest
