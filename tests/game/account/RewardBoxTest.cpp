// The account mirror's reward boxes against the back-end stand-in on a controllable clock:
// the mirror sends, the server decides, the mirror shows what the replies echo.
#include <nlohmann/json.hpp>

#include "game/account/BoxState.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardScreens.h"
#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "services/backend/RecordCodec.h"
#include "services/backend/RewardBoxFunctions.h"
#include "services/backend/TitleContent.h"
#include "tests/game/account/AccountFixture.h"
#include "tests/game/account/RewardTestFunctions.h"

namespace AccountTest {
namespace {

using nlohmann::json;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

class FakeRewardScreens : public RewardScreens {
public:
    bool ShowPopup(const std::string& id, bool) override {
        popups.push_back(id);
        return true;
    }
    void UpdateRewardBox() override { ++slotRefreshes; }
    void UpdateRewardPointBox() override { ++pointRefreshes; }
    void UpdateMovieShare(int jewels, int coins) override { shares.emplace_back(jewels, coins); }
    void RefreshBag() override { ++bagRefreshes; }

    std::vector<std::string> popups;
    int slotRefreshes = 0, pointRefreshes = 0, bagRefreshes = 0;
    std::vector<std::pair<int, int>> shares;
};

class RewardBoxTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        RewardScreens::Register(*world, rewardScreens);
    }

    void Start() {
        Connect();
        RegisterRewardTestFunctions(*service);
        bool loaded = false;
        connection->client->GetCatalogItems(
            "v1",
            [&](const std::vector<Services::CatalogItem>& items) {
                player->SetCatalogItems(items);
                loaded = true;
            },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return loaded; }));
        player->PlayfabCatalogVersion = "v1";
        player->LoadPlayerData();  // the mirror's defaults on the test's clock
        player->SetJewelry(Balance("GJ"));
    }

    // A test function's reply, applied as the reward-box reply.
    void CallTest(const std::string& name, json args, bool applyAsRewardBox = true) {
        bool done = false;
        PlayerData::CloudRequest r;
        r.kind = name;
        r.functionName = name;
        r.arguments = Engine::JsonValue::Parse(args.dump());
        r.onResult = [&, applyAsRewardBox](const Services::CloudFunctionResult& reply) {
            if (applyAsRewardBox) player->OnCompleteRewardBox(reply);
            done = true;
        };
        player->SendCloudFunction(std::move(r));
        ASSERT_TRUE(Step([&] { return done; }));
    }
    void PutBox(int type) { CallTest("TestPutBox", {{"type", type}}); }
    // A paid game on PalmPoint claimed as lost: the server counts match points
    // only after one.
    void PlayPaidGame() {
        CallTest("TestGive", {{"code", "GC"}, {"amount", 100}}, false);
        CallTest("PayToEntryFee_0422", {{"MapName", "PalmPoint"}, {"IsAllIn", false}}, false);
        CallTest("GetReward_0617", {{"Win", false}, {"MapName", "PalmPoint"}, {"IsAllIn", false}},
                 false);
    }

    // The slot widget's reply handler: clear the pending action, apply, remember the result.
    PlayerData::ReplyCallback SlotCallback() {
        return [this](const Services::CloudFunctionResult& reply) {
            player->RewardBoxErrorInit();
            player->OnCompleteRewardBox(reply);
            lastReply = json::parse(reply.functionResult, nullptr, false);
            results.push_back(ReplyReader::FromText(reply.functionResult).Text("result"));
        };
    }
    std::string WaitResult() {
        const size_t before = results.size();
        EXPECT_TRUE(Step([&] { return results.size() > before; }));
        return results.size() > before ? results.back() : "";
    }

    // What the server holds for the player, read past the mirror.
    Services::InventoryResult ServerInventory() {
        std::optional<Services::InventoryResult> inv;
        connection->client->GetUserInventory(
            [&](const Services::InventoryResult& r) { inv = r; },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        EXPECT_TRUE(Step([&] { return inv.has_value(); }));
        return inv.value_or(Services::InventoryResult{});
    }
    int Balance(const std::string& code) { return ServerInventory().virtualCurrency[code]; }

    void Advance(std::chrono::milliseconds by) { deviceNow += by; }

    FakeRewardScreens rewardScreens;
    std::vector<std::string> results;
    json lastReply;
};

TEST_P(RewardBoxTest, ASlotIsUnlockedOpenedOnceFromItsDropTableAndEmptied) {
    Start();
    PutBox(2);  // silver
    EXPECT_EQ(player->GetRewardBox(0), "unlock");
    EXPECT_EQ(player->listRewardBoxType[0], 2);
    EXPECT_TRUE(player->IsRewardBoxFull(1) == false);

    player->UnlockRewardBox(0, SlotCallback());
    EXPECT_TRUE(screens.waitingShown);
    ASSERT_EQ(WaitResult(), "ok");
    EXPECT_FALSE(screens.waitingShown);
    EXPECT_EQ(player->rewardPlayfabState, PlayerData::RewardPlayfabState::None);
    const auto end = BoxState::TimerEnd(player->GetRewardBox(0));
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, deviceNow + minutes(180));
    EXPECT_EQ(player->listRewardBoxTotalMin[0], 180);
    EXPECT_EQ(player->GetRewardAdTimerCount(0), 0);
    EXPECT_TRUE(player->IsUnlockRewardBox());

    // Not openable before its time: nothing changes, no cards.
    Advance(minutes(179));
    player->OpenRewardBox(0, SlotCallback());
    EXPECT_EQ(WaitResult(), "errortime");
    EXPECT_EQ(BoxState::TimerEnd(player->GetRewardBox(0)), end);
    EXPECT_TRUE(screens.cards.empty());
    EXPECT_FALSE(screens.waitingShown);

    Advance(minutes(1));
    player->SetRewardBox(0, "open");  // the widget's own step once the countdown has run out
    const size_t heldBefore = ServerInventory().inventory.size();
    player->OpenRewardBox(0, SlotCallback());
    ASSERT_EQ(WaitResult(), "ok");
    // What the silver box's drop tables rolled, shown as a silver box; the slot is empty again.
    ASSERT_FALSE(screens.cards.empty());
    for (const auto& card : screens.cards) EXPECT_EQ(card.rfind("Bundle-00057", 0), 0u) << card;
    EXPECT_EQ(screens.cardBoxType, 2);
    EXPECT_EQ(player->GetRewardBox(0), "none");
    EXPECT_EQ(player->listRewardBoxAddtime[0], "none");
    EXPECT_EQ(player->listRewardBoxTotalMin[0], 0);
    const size_t heldAfter = ServerInventory().inventory.size();
    EXPECT_GT(heldAfter, heldBefore);
    EXPECT_GE(rewardScreens.slotRefreshes, 3);

    // The same request again (a retry of a lost reply) grants nothing more.
    player->OpenRewardBox(0, SlotCallback());
    EXPECT_EQ(WaitResult(), "ok");
    EXPECT_EQ(ServerInventory().inventory.size(), heldAfter);
    Advance(seconds(31));
    player->OpenRewardBox(0, SlotCallback());
    EXPECT_EQ(WaitResult(), "failed");
    EXPECT_EQ(ServerInventory().inventory.size(), heldAfter);
    EXPECT_EQ(player->GetRewardBox(0), "none");
}

TEST_P(RewardBoxTest, ATimeClearChargesTheComputedCostAndIsRefusedWhenShort) {
    Start();
    PutBox(2);
    player->UnlockRewardBox(0, SlotCallback());
    ASSERT_EQ(WaitResult(), "ok");
    Advance(minutes(45) - seconds(20));  // 2 h 15 min 20 s left: 14 jewels
    const int jewels = Balance("GJ");
    // The discount the device sends does not set the price.
    player->TimeClearRewardBox_0226(0, 18, SlotCallback());
    ASSERT_EQ(WaitResult(), "ok");
    EXPECT_FALSE(screens.cards.empty());
    EXPECT_EQ(screens.cardBoxType, 2);
    EXPECT_EQ(player->GetRewardBox(0), "none");
    // The server took 14 before granting; the grant's balance is the final one.
    EXPECT_EQ(lastReply["cost"], 14);
    EXPECT_EQ(lastReply["userVCurrency"]["Balance"], jewels - 14);
    EXPECT_EQ(player->Jewelry, Balance("GJ"));

    // Platinum costs 72 at once: more than the player holds.
    CallTest("TestGive", {{"code", "GJ"}, {"amount", -Balance("GJ")}}, false);
    player->SetJewelry(0);
    PutBox(4);
    player->UnlockRewardBox(0, SlotCallback());
    ASSERT_EQ(WaitResult(), "ok");
    const std::string running = player->GetRewardBox(0);
    screens.cards.clear();
    player->TimeClearRewardBox_0226(0, 72, SlotCallback());
    EXPECT_EQ(WaitResult(), "Lack of jewelry");
    EXPECT_EQ(rewardScreens.popups, std::vector<std::string>{"jewelryNotEnoughPopup"});
    EXPECT_EQ(player->GetRewardBox(0), running);
    EXPECT_EQ(player->Jewelry, 0);
    EXPECT_TRUE(screens.cards.empty());
    EXPECT_FALSE(screens.waitingShown);
}

TEST_P(RewardBoxTest, AdCutsShortenTheTimerUpToTheCap) {
    Start();
    PutBox(4);
    player->UnlockRewardBox(0, SlotCallback());
    ASSERT_EQ(WaitResult(), "ok");
    auto end = *BoxState::TimerEnd(player->GetRewardBox(0));
    std::vector<int> counts;
    const int cuts[] = {60, 90, 120};
    for (int cut : cuts) {
        Advance(seconds(31));
        const size_t before = counts.size();
        player->SubstractRewardBoxTimer(0, [&](int n) { counts.push_back(n); });
        ASSERT_TRUE(Step([&] { return counts.size() > before; }));
        end -= minutes(cut);
        EXPECT_EQ(BoxState::TimerEnd(player->GetRewardBox(0)), end);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(player->GetRewardAdTimerCount(0), 3);
    // Past the cap: nothing changes and nobody is called back.
    Advance(seconds(31));
    const int sends = player->SendCount("SubstractRewardBoxTimer");
    player->SubstractRewardBoxTimer(0, [&](int n) { counts.push_back(n); });
    StepSeconds(0.5f);
    EXPECT_EQ(player->SendCount("SubstractRewardBoxTimer"), sends + 1);
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(BoxState::TimerEnd(player->GetRewardBox(0)), end);
}

TEST_P(RewardBoxTest, PointsAreCollectedOnlyOutsideTheWaitAndCapped) {
    Start();
    for (int match = 1; match <= 3; ++match) {
        PlayPaidGame();
        player->AddRewardPoint(5);  // three a match at most
        ASSERT_TRUE(Step([&] { return rewardScreens.pointRefreshes == match; }));
        Advance(seconds(31));
    }
    EXPECT_EQ(player->RewardPoint, 9);
    EXPECT_FALSE(player->IsRewardPointBox());
    PlayPaidGame();
    player->AddRewardPoint(2);
    ASSERT_TRUE(Step([&] { return rewardScreens.pointRefreshes == 4; }));
    EXPECT_EQ(player->RewardPoint, 10);
    EXPECT_TRUE(player->IsRewardPointBox());

    // While the wait runs nothing is sent.
    player->SetRewardPointBoxUpdateTime("2024-05-01T12:00:00.000Z");
    EXPECT_FALSE(player->IsRewardPointBoxTime());
    const int sends = player->SendCount("AddRewardPoint");
    player->AddRewardPoint(3);
    EXPECT_EQ(player->SendCount("AddRewardPoint"), sends);
    deviceNow = *Services::TimeText::Parse("2024-05-01T12:00:00.000Z");
    EXPECT_TRUE(player->IsRewardPointBoxTime());
}

TEST_P(RewardBoxTest, TheFreeBoxWindowTurnsAtTwelveUtc) {
    Start();
    player->SetFreeBoxUpdateTime("2024-05-01T02:00:00.000Z");
    EXPECT_TRUE(player->isInitFreeBoxUpdateTime);
    struct Case {
        const char* now;
        bool available;
        const char* limit;
    } cases[] = {
        {"2024-05-01T11:59:30.000Z", false, "2024-05-01T12:00:00.000Z"},
        {"2024-05-01T12:00:00.000Z", false, "2024-05-01T12:00:00.000Z"},
        {"2024-05-01T12:00:00.400Z", false, "2024-05-01T12:00:00.000Z"},
        {"2024-05-01T12:00:01.000Z", true, "2024-05-02T00:00:00.000Z"},
        {"2024-05-02T00:00:00.000Z", true, "2024-05-02T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        deviceNow = *Services::TimeText::Parse(c.now);
        EXPECT_EQ(player->CheckFreeBox(), c.available);
        EXPECT_EQ(player->limitDateTimeFreeBox, *Services::TimeText::Parse(c.limit));
    }
    // Taken exactly at the window start: not again in that window.
    player->SetFreeBoxUpdateTime("2024-05-01T12:00:00.000Z");
    deviceNow = *Services::TimeText::Parse("2024-05-01T18:00:00.000Z");
    EXPECT_FALSE(player->CheckFreeBox());
}

TEST_P(RewardBoxTest, TheAdMovieBoxFollowsItsCoolDownsAndTheDailyReset) {
    serverBehind = minutes(7);  // the ad-movie box runs on the server-corrected clock
    Start();
    player->TimerSync();
    ASSERT_TRUE(Step([&] { return player->timerSyncTimeSpan == minutes(7); }));
    EXPECT_EQ(player->adMovieBoxCount, 1);
    EXPECT_TRUE(player->IsAdMovieBox());  // never taken: the wait is an hour past
    const int waits[] = {60, 90, 90, 120, 150, 180};
    int refreshes = 0;
    for (int box = 1; box <= 6; ++box) {
        SCOPED_TRACE(box);
        player->a = [&] { ++refreshes; };
        screens.cards.clear();
        player->AdRewardBox();
        ASSERT_TRUE(Step([&] { return refreshes == box; }));
        EXPECT_EQ(player->adMovieBoxCount, box + 1);
        EXPECT_EQ(screens.cardBoxType, 1);  // shown as a bronze box
        EXPECT_EQ(screens.cards.size(), 1u);
        EXPECT_FALSE(player->isAdMovieBoxPlayGame);
        EXPECT_EQ(player->GetAdMovieBoxTime(), minutes(waits[box - 1]));
        EXPECT_EQ(player->GetAdMovieBoxCoolTime(player->adMovieBoxCount), waits[box - 1]);
        EXPECT_FALSE(player->IsAdMovieBox());
        Advance(minutes(waits[box - 1]) + seconds(1));
        // From the fourth box on a game must have been played since the last one.
        EXPECT_EQ(player->IsAdMovieBox(), box + 1 < 4);
        player->isAdMovieBoxPlayGame = true;
        EXPECT_TRUE(player->IsAdMovieBox());
    }
    // Count 7: the day's boxes are taken until the reset.
    EXPECT_EQ(player->adMovieBoxCount, 7);
    EXPECT_FALSE(player->IsAdMovieBoxDay());
    player->CheckAdMoiveBoxDay();
    EXPECT_EQ(player->adMovieBoxCount, 7);
    EXPECT_GT(player->GetAdMovieBoxDayTime().count(), 0);
    // Midnight on the server's clock, seven minutes after the device's.
    deviceNow = *Services::TimeText::Parse("2024-05-02T00:06:00.000Z");
    player->CheckAdMoiveBoxDay();
    EXPECT_EQ(player->adMovieBoxCount, 7);
    Advance(minutes(2));
    player->CheckAdMoiveBoxDay();
    EXPECT_EQ(player->adMovieBoxCount, 1);

    // The home screen's claim form of the same box.
    std::optional<std::string> result;
    std::optional<std::vector<std::string>> ids;
    player->GetAdMovieBox(1, [&](const std::string& r, const auto& list) {
        result = r;
        ids = list;
    });
    ASSERT_TRUE(Step([&] { return result.has_value(); }));
    EXPECT_EQ(*result, "ok");
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(ids->size(), 1u);
    EXPECT_EQ(player->adMovieBoxCount, 2);
}

TEST_P(RewardBoxTest, AChallengeBoxIsClaimedThenLockedUntilItsTime) {
    Start();
    EXPECT_TRUE(player->IsMovingBalloonBox());
    EXPECT_EQ(player->GetMovingBalloonBoxUpdateTime(),
              *Services::TimeText::Parse("2024-04-30T00:00:00.000Z"));
    std::vector<std::pair<std::string, std::optional<std::vector<std::string>>>> calls;
    const auto record = [&](const std::string& r,
                            const std::optional<std::vector<std::string>>& l) {
        calls.emplace_back(r, l);
    };
    // The play ends: the lock first, then the play's result in its callback.
    player->GetMovingBalloonBox(-1, [&](const std::string& r, const auto& l) {
        record(r, l);
        player->GetMovingBalloonBox(3, record);
    });
    ASSERT_TRUE(Step([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[0].first, "ok");
    EXPECT_FALSE(calls[0].second.has_value());
    EXPECT_EQ(calls[1].first, "ok");
    ASSERT_TRUE(calls[1].second.has_value());
    EXPECT_FALSE(calls[1].second->empty());
    EXPECT_FALSE(player->IsMovingBalloonBox());
    EXPECT_EQ(player->GetMovingBalloonBoxUpdateTime(), deviceNow + minutes(360));
    EXPECT_GE(rewardScreens.bagRefreshes, 2);

    // A replayed claim (a retry of a lost reply) gets the same answer and grants nothing
    // twice; a second play inside the lock gets nothing.
    const size_t held = ServerInventory().inventory.size();
    player->GetMovingBalloonBox(3, record);
    ASSERT_TRUE(Step([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls[2], calls[1]);
    EXPECT_EQ(ServerInventory().inventory.size(), held);
    Advance(seconds(31));
    player->GetMovingBalloonBox(3, record);
    ASSERT_TRUE(Step([&] { return calls.size() == 4; }));
    EXPECT_EQ(calls[3].first, "errortime");
    EXPECT_FALSE(calls[3].second.has_value());
    EXPECT_EQ(ServerInventory().inventory.size(), held);

    deviceNow += minutes(360);
    EXPECT_TRUE(player->IsMovingBalloonBox());
    // The other labels were never touched.
    EXPECT_TRUE(player->IsDesertHighwayBox());
    EXPECT_TRUE(player->IsTutorialBox());
    EXPECT_FALSE(player->IsMovieShare());
}

TEST_P(RewardBoxTest, WarmUpCoinsAreAddedAndTheMovieShareTakenOnce) {
    Start();
    player->SetCoin(Balance("GC"));
    std::vector<std::pair<std::string, int>> coins;
    player->GetSingleRewardCoin("EasyWarmUp", -1, [&](const std::string& r, int c) {
        coins.emplace_back(r, c);
        player->GetSingleRewardCoin(
            "EasyWarmUp", 2, [&](const std::string& r2, int c2) { coins.emplace_back(r2, c2); });
    });
    ASSERT_TRUE(Step([&] { return coins.size() == 2; }));
    EXPECT_EQ(coins[1], (std::pair<std::string, int>{"ok", 200}));
    EXPECT_EQ(player->Coin, Balance("GC"));
    EXPECT_FALSE(player->IsEasyWarmUp());

    // The title's switch is off: the server refuses and the home screen hears 0 and 0.
    player->dicGameMovieShareURL = {{"All", "https://example.com/golf/movie"}, {"Active", "true"}};
    EXPECT_TRUE(player->IsActiveMovieShare());
    player->OnClickGameMovieShareURL();
    ASSERT_TRUE(Step([&] { return rewardScreens.shares.size() == 1; }));
    EXPECT_EQ(rewardScreens.shares[0], (std::pair<int, int>{0, 0}));
    EXPECT_FALSE(player->IsMovieShare());

    service->Content().SetTitleData("GameMovieShareURL",
                                    R"({"All":"https://example.com/golf/movie","Active":"true"})");
    const int jewels = Balance("GJ");
    Advance(seconds(31));
    player->OnClickGameMovieShareURL();
    ASSERT_TRUE(Step([&] { return rewardScreens.shares.size() == 2; }));
    EXPECT_EQ(rewardScreens.shares[1], (std::pair<int, int>{10, 1000}));
    const auto& asked = device->requests.Lines();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "OpenURL https://example.com/golf/movie"), 2);
    EXPECT_TRUE(player->IsMovieShare());
    EXPECT_EQ(player->Jewelry, jewels + 10);
    EXPECT_FALSE(screens.waitingShown);
}

TEST_P(RewardBoxTest, AFailedSlotActionIsSentAgainUnlessClearedMeanwhile) {
    Start();
    PutBox(2);
    auto server = player->backend;
    // No back-end: the action fails like one without network and is sent again after 1 s.
    player->backend.reset();
    player->UnlockRewardBox(0, SlotCallback());
    StepSeconds(0.1f);
    player->backend = server;
    EXPECT_EQ(WaitResult(), "ok");
    EXPECT_EQ(player->SendCount("RewardBox"), 2);
    EXPECT_TRUE(BoxState::TimerEnd(player->GetRewardBox(0)).has_value());

    // A failure whose pending action another reply cleared is not sent again.
    player->backend.reset();
    player->OpenRewardBox(0, SlotCallback());
    StepSeconds(0.1f);
    player->RewardBoxErrorInit();
    player->backend = server;
    StepSeconds(2.f);
    EXPECT_EQ(player->SendCount("RewardBox"), 3);

    // A failed time clear of the older form is sent again in the newer one with no discount.
    player->backend.reset();
    player->TimeClearRewardBox(0, SlotCallback());
    StepSeconds(0.1f);
    player->backend = server;
    EXPECT_EQ(WaitResult(), "ok");
    EXPECT_EQ(player->GetRewardBox(0), "none");
}

TEST_P(RewardBoxTest, ForgedSlotRequestsChangeNothing) {
    Start();
    PutBox(2);
    const auto slots = player->listRewardBox;
    const size_t held = ServerInventory().inventory.size();
    for (int index : {7, -1}) {
        SCOPED_TRACE(index);
        player->OpenRewardBox(index, SlotCallback());
        WaitResult();
        EXPECT_EQ(player->listRewardBox, slots);
        EXPECT_FALSE(screens.waitingShown);
    }
    EXPECT_EQ(world->log.Count("OnCompleteRewardBox : "), 2u);
    EXPECT_EQ(ServerInventory().inventory.size(), held);
    EXPECT_EQ(player->GetRewardBox(4), "none");
    EXPECT_EQ(player->GetPurchaseRewardBoxCoast(7), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, RewardBoxTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
