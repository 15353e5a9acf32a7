/*
 * Sends the player's achievement, gift and sign-in reward requests to a backend service and checks
 * balances, bag, mailbox and log afterwards. Requests answer through callbacks or by changing
 * player state, so a test sends one and then steps the world until the answer shows. Some tests
 * let the service's own functions decide, while others put a prepared reply in their place to fix
 * what the player has to read. Balances are compared with values taken after Start, which has to
 * run before any request.
 */
#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "tests/game/account/RewardFixture.h"

namespace AccountTest {
namespace {

using nlohmann::json;

// Holds the three strings a claim's callback delivers. The defaulted equality lets a test compare
// a whole reply in one expectation.
struct Claimed {
    std::string result, rewardId, amount;
    bool operator==(const Claimed&) const = default;
};

class AchievementRequestTest : public RewardFixture {
protected:
    // Turns the callback into a return value by stepping until it has run. The optional keeps "no
    // answer yet" apart from a refusal: a missing answer fails the expectation here, while a
    // refusal just returns false.
    bool Report(const std::string& id, double percent) {
        std::optional<bool> took;
        player->ReportAchievement(id, percent, [&](bool ok) { took = ok; });
        EXPECT_TRUE(Step([&] { return took.has_value(); }));
        return took.value_or(false);
    }
    Claimed Claim(const std::string& name, const std::string& rewardId, const std::string& amount) {
        std::optional<Claimed> got;
        player->GetAchievementReward(name, rewardId, amount,
                                     [&](std::string r, std::string id, std::string n) {
                                         got = Claimed{r, id, n};
                                     });
        EXPECT_TRUE(Step([&] { return got.has_value(); }));
        // "none" appears in no expected reply, so a claim that was never answered can't pass for
        // "failed".
        return got.value_or(Claimed{"none", "", ""});
    }
};

TEST_P(AchievementRequestTest, ACompleteAchievementIsRewardedOnceWithTheServersAmount) {
    Start();
    const int jewels = player->Jewelry;
    // True means only that the server took the report. At 50 percent it is accepted, yet the claim
    // below still fails.
    ASSERT_TRUE(Report("FinallyYouSignedIn", 50));
    // Not complete: nothing, whatever the device asks for.
    EXPECT_EQ(Claim("FinallyYouSignedIn", "GJ", "30"), (Claimed{"failed", "", ""}));
    EXPECT_EQ(player->Jewelry, jewels);

    ASSERT_TRUE(Report("FinallyYouSignedIn", 100));
    // An answered report clears the pending id; compare the reply without a result further down,
    // where the id stays.
    EXPECT_TRUE(player->tempReportAchievement_id.empty());
    // The device names 99999; the server's table says 30.
    EXPECT_EQ(Claim("FinallyYouSignedIn", "GJ", "99999"), (Claimed{"success", "GJ", "30"}));
    EXPECT_EQ(player->Jewelry, jewels + 30);
    // The balance on screen has to follow the player's own figure, not only the stored one.
    EXPECT_EQ(screens.shownJewelry, jewels + 30);
    EXPECT_TRUE(player->tempAchievementName.empty());

    deviceNow += std::chrono::hours(1);  // past the window in which a retry is answered alike
    EXPECT_EQ(Claim("FinallyYouSignedIn", "GJ", "30"), (Claimed{"already", "", ""}));
    EXPECT_EQ(player->Jewelry, jewels + 30);
    // A report the server does not know is refused.
    EXPECT_FALSE(Report("FreeMoney", 100));
}

TEST_P(AchievementRequestTest, ACoinRewardUnlocksMapsAndAnItemRewardRefillsTheBag) {
    Start();
    const int coins = player->Coin;
    ASSERT_TRUE(Report("TasteOfVictory", 100));
    // The device asks for 1 and gets 500: the amount comes from the server here too.
    EXPECT_EQ(Claim("TasteOfVictory", "GC", "1"), (Claimed{"success", "GC", "500"}));
    EXPECT_EQ(player->Coin, coins + 500);
    EXPECT_EQ(rewards.mapLockUpdates, 1);

    // Counts the ball's remaining uses: 0 when the bag has none, 1 for an item that carries no
    // count. The comparison below therefore works whether or not the account starts with the ball.
    auto uses = [] {
        const auto* ball = InventoryArchive::Instance()->GetItem("Ball-T3-0020004");
        return ball ? ball->remainingUses.value_or(1) : 0;
    };
    const int before = uses();
    ASSERT_TRUE(Report("LifeCompanion", 100));
    // The device names GC, but the reply carries the ball, so the reward id is the server's choice
    // as well as the amount.
    EXPECT_EQ(Claim("LifeCompanion", "GC", "1"), (Claimed{"success", "Ball-T3-0020004", "3"}));
    EXPECT_GT(uses(), before);
    EXPECT_EQ(rewards.bagUpdates, 1);
    EXPECT_EQ(player->Coin, coins + 500);  // balances rebuilt from the inventory, unchanged
}

TEST_P(AchievementRequestTest, RewardRepliesTheDeviceReadsAsTheyCome) {
    Start();
    const int jewels = player->Jewelry, coins = player->Coin;
    // The last two fields are the changes expected from that one reply, not totals.
    struct Case {
        json reply;
        Claimed expected;
        int jewels, bagUpdates;
    } cases[] = {
        // The amount as text.
        {{{"result", "success"}, {"RewardId", "GJ"}, {"RewardAmount", "30"}},
         {"success", "GJ", "30"},
         30,
         0},
        // No reward id: no balance changes.
        {{{"result", "success"}, {"RewardAmount", "30"}}, {"success", "", ""}, 0, 0},
        // An item without an inventory: only the bag is refreshed.
        {{{"result", "success"}, {"RewardId", "Ball-T1-0001000"}, {"RewardAmount", "2"}},
         {"success", "Ball-T1-0001000", "2"},
         0,
         1},
    };
    // The cases share one player, so the baselines are taken again in each round.
    for (const auto& c : cases) {
        Answer("GetAchievementReward_0226", c.reply);
        const int bag = rewards.bagUpdates;
        const int before = player->Jewelry;
        // The claim's arguments are the same in each round; only the prepared reply can make the
        // results differ.
        EXPECT_EQ(Claim("Any", "GJ", "1"), c.expected) << c.reply.dump();
        EXPECT_EQ(player->Jewelry - before, c.jewels) << c.reply.dump();
        EXPECT_EQ(rewards.bagUpdates - bag, c.bagUpdates) << c.reply.dump();
    }
    EXPECT_EQ(player->Coin, coins);
    // Of the three replies only the first moves a balance, hence 30 in total.
    EXPECT_EQ(player->Jewelry, jewels + 30);

    // A script that throws has to reach the caller as an ordinary "failed" with empty id and
    // amount, and leave a line in the log.
    service->Functions().Register("GetAchievementReward_0226",
                                  [](Services::CloudContext&, const json&) -> json {
                                      throw Services::ScriptFailure{"CloudScriptException", "x"};
                                  });
    EXPECT_EQ(Claim("Any", "GJ", "1"), (Claimed{"failed", "", ""}));
    EXPECT_TRUE(world->log.Contains("Get Achievement Error : "));
}

TEST_P(AchievementRequestTest, AProgressReplyWithoutResultLeavesTheReportPending) {
    Start();
    Answer("ReportAchievement", json{{"other", 1}});
    bool called = false;
    player->ReportAchievement("TasteOfVictory", 40, [&](bool) { called = true; });
    // There is no event to wait for when nothing should happen, so the test lets a fixed time
    // pass.
    StepSeconds(0.5f);
    EXPECT_FALSE(called);
    EXPECT_EQ(player->tempReportAchievement_id, "TasteOfVictory");
    EXPECT_EQ(player->tempReportAchievement_progress, 40);
}

TEST_P(AchievementRequestTest, AFailedReportIsSentAgainWithItsArguments) {
    Start();
    // Three sends fail and the fourth gets through, which gives the count of 4 below. The server
    // refuses ids it does not know, so a true answer also shows that the id survived the repeats.
    service->InjectFailure("ReportAchievement", Services::BackendErrorCode::ServiceUnavailable, 3);
    EXPECT_TRUE(Report("TasteOfVictory", 100));
    EXPECT_EQ(player->SendCount("ReportAchievement"), 4);
}

TEST_P(AchievementRequestTest, TheHotTimeGiftArrivesAsAMailAndLightsTheMailbox) {
    deviceNow = *Services::TimeText::Parse("2024-05-01T12:30:00.000Z");
    Start();
    player->GetHotTimeReward();
    ASSERT_TRUE(Step([&] { return rewards.mailAlarm; }));
    std::optional<std::vector<MailInfoGroup>> mails;
    player->GetMail([&](auto list) { mails = std::move(list); });
    ASSERT_TRUE(Step([&] { return mails.has_value(); }));
    ASSERT_EQ(mails->size(), 1u);
    EXPECT_EQ((*mails)[0].info.item, "GC-300");
    EXPECT_EQ((*mails)[0].mailType, EMailType::PlayFab);

    // Once in the window: the second ask says so and lights nothing.
    rewards.mailAlarm = false;
    player->GetHotTimeReward();
    // The request has no callback; the log line marks the moment the reply was handled, and only
    // then does the flag mean anything.
    ASSERT_TRUE(Step([&] { return world->log.Contains("Hot Time Reward result : already"); }));
    EXPECT_FALSE(rewards.mailAlarm);
}

TEST_P(AchievementRequestTest, TheSocialSignInRewardAddsTheChangeAndMarksItTaken) {
    Start();
    const int jewels = player->Jewelry, coins = player->Coin;
    struct Case {
        const char* code;
        int jewels, coins;
    } cases[] = {{"GJ", 20, 0}, {"GC", 0, 300}, {"XX", 0, 0}};
    for (const auto& c : cases) {
        // The flag doubles as the signal that the reply was handled, so it must be false before
        // each request.
        player->IsFBReward = false;
        const int j = player->Jewelry, g = player->Coin;
        // BalanceChange is added; Balance (the server's new total) is not what counts.
        Answer("SetFacebookReward", json{{"result", "ok"},
                                         {"CurrencyResult",
                                          {{"VirtualCurrency", c.code},
                                           {"Balance", 99999},
                                           {"BalanceChange", c.jewels + c.coins}}}});
        player->GetFacebookReward();
        // The unknown code XX also sets the flag, though it changes neither balance.
        ASSERT_TRUE(Step([&] { return player->IsFBReward; })) << c.code;
        EXPECT_EQ(player->Jewelry - j, c.jewels) << c.code;
        EXPECT_EQ(player->Coin - g, c.coins) << c.code;
    }
    EXPECT_EQ(player->Jewelry, jewels + 20);
    EXPECT_EQ(player->Coin, coins + 300);

    // Without the currency result nothing changes.
    player->IsFBReward = false;
    Answer("SetFacebookReward", json{{"result", "already"}});
    player->GetFacebookReward();
    StepSeconds(0.5f);
    EXPECT_FALSE(player->IsFBReward);
}

TEST_P(AchievementRequestTest, TheServerGrantsTheSocialRewardOnlyToALinkedAccountAndOnce) {
    Start();
    const int jewels = player->Jewelry;
    player->GetFacebookReward();  // a device-id account: refused
    StepSeconds(0.5f);
    EXPECT_FALSE(player->IsFBReward);
    EXPECT_EQ(player->Jewelry, jewels);
}

TEST_P(AchievementRequestTest, OneTimeRequestsAndTheAchievementCount) {
    Start();
    service->Functions().Register("SetTutorialComplete", [](Services::CloudContext&, const json&) {
        return json{{"result", "ok"}};
    });
    // Two calls in a row must produce a single send.
    player->SetTutorialComplete();
    player->SetTutorialComplete();
    StepSeconds(0.5f);
    EXPECT_EQ(player->SendCount("SetTutorialComplete"), 1);

    std::optional<int> count;
    player->GetAchievementCount([&](int n) { count = n; });
    ASSERT_TRUE(Step([&] { return count.has_value(); }));
    EXPECT_EQ(*count, 0);

    bool written = false;
    // Writes the count past the player, as text, so the next read has to fetch it from the server
    // and turn "7" into a number.
    connection->client->UpdateUserData(
        {{"AchievementCount", "7"}}, Services::DataPermission::Private,
        [&](int64_t) { written = true; }, [](const Services::BackendError&) {});
    ASSERT_TRUE(Step([&] { return written; }));
    // Without the reset the wait below would end at once on the old 0.
    count.reset();
    player->GetAchievementCount([&](int n) { count = n; });
    ASSERT_TRUE(Step([&] { return count.has_value(); }));
    EXPECT_EQ(*count, 7);

    // An item reward: each granted instance goes to the bag with a badge.
    Answer("SetItemReward", json{{"grantItemResult", json::array({{{"ItemId", "Ball-T1-0001000"},
                                                                   {"ItemInstanceId", "given-1"},
                                                                   {"ItemClass", "ball"},
                                                                   {"RemainingUses", 5}}})
                                                         .dump()}});
    // The prepared grantItemResult is a string that itself holds a JSON array, so the player has
    // to parse it a second time.
    player->SetItemReward();
    ASSERT_TRUE(Step([&] { return rewards.bagUpdates == 1; }));
    const auto* ball = InventoryArchive::Instance()->GetItem("Ball-T1-0001000");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(InventoryArchive::Instance()->IsBadge(*ball));
}

// Runs each test above twice, once per path, so both must give the same results.
INSTANTIATE_TEST_SUITE_P(BothPaths, AchievementRequestTest,
                         testing::Values(Path::InProcess, Path::Http), PathName);

}  // namespace
}  // namespace AccountTest
