/*
 * Runs the server functions for achievements, the social sign-in reward and hot time gifts, and
 * compares their replies with the player's balance, items and stored data. An achievement is first
 * reported with a percentage and then claimed; the server decides from its own data whether a
 * reward is due and which one. A repeated claim has two possible answers: inside the replay window
 * the first reply comes back unchanged, and after PastReplayWindow the reply is "already". Tests
 * that check for "already" must therefore step over that window or send different arguments.
 */
#include "tests/services/backend/RewardFunctionFixture.h"

namespace BackendTest {
namespace {

class AchievementFunctionTest : public RewardFunctionFixture {
protected:
    json Report(const std::string& name, double percent) {
        return Call("ReportAchievement", {{"AchievementId", name}, {"PercentCompleted", percent}});
    }
    // The reward id and amount are only what the device says it expects. Tests pass wrong values
    // on purpose to show that they do not decide the grant. Amounts travel as text here, in the
    // request and in the reply.
    json Claim(const std::string& name, const std::string& rewardId, const std::string& amount) {
        return Call("GetAchievementReward_0226",
                    {{"AchievementName", name}, {"RewardId", rewardId}, {"RewardAmount", amount}});
    }
    // Player data is stored as text, so the achievement record has to be parsed before its fields
    // can be compared.
    json Progress() {
        auto r = Run<UserDataResult>(
            [&](auto ok, auto err) { client->GetUserData("", {"AchievementData"}, ok, err); });
        EXPECT_TRUE(r.Ok());
        return json::parse(r.value->data["AchievementData"].value);
    }
};

TEST_P(AchievementFunctionTest, ACompleteAchievementGivesTheServersRewardOnce) {
    StartPlayer();
    // Reporting half the progress is accepted, but it does not yet make the reward claimable.
    ASSERT_EQ(Report("FinallyYouSignedIn", 50)["result"], "success");
    EXPECT_EQ(Claim("FinallyYouSignedIn", "GJ", "30")["result"], "failed");  // not complete
    const int jewels = Balance("GJ");
    EXPECT_EQ(Report("FinallyYouSignedIn", 100)["result"], "success");
    EXPECT_EQ(Report("FinallyYouSignedIn", 40)["result"], "success");  // progress never goes back

    // What the device names as the reward is not what it gets.
    json r = Claim("FinallyYouSignedIn", "GJ", "99999");
    ASSERT_EQ(r["result"], "success");
    EXPECT_EQ(r["RewardId"], "GJ");
    EXPECT_EQ(r["RewardAmount"], "30");
    EXPECT_EQ(Balance("GJ"), jewels + 30);
    // The report of 40 left the stored 100 alone, and the claim set the flag that marks the reward
    // as taken. The key's spelling is part of the stored data and must stay as it is.
    EXPECT_EQ(Progress()["FinallyYouSignedIn"],
              json({{"PercentCompleted", 100.0}, {"ReciveReward", true}}));

    EXPECT_EQ(Claim("FinallyYouSignedIn", "GJ", "99999"), r);  // a lost reply's retry
    PastReplayWindow();
    // With the window over, the reply can no longer be a replay, so this answer comes from the
    // stored state. Paying again would show in the balance below.
    json again = Claim("FinallyYouSignedIn", "GJ", "30");
    EXPECT_EQ(again["result"], "already");
    EXPECT_FALSE(again.contains("RewardAmount"));  // the device adds what a reply names
    EXPECT_EQ(Balance("GJ"), jewels + 30);
}

TEST_P(AchievementFunctionTest, ClaimsTheServerDoesNotOweGrantNothing) {
    StartPlayer();
    ASSERT_EQ(Report("TasteOfVictory", 99.5)["result"], "success");
    struct Case {
        const char* name;
        const char* rewardId;
        const char* amount;
    } cases[] = {
        {"TasteOfVictory", "GC", "500"},  // almost complete
        {"BitterLife", "GJ", "1000"},     // never reported
        {"FreeMoney", "GJ", "1000"},      // no such achievement
        {"", "Ball-T3-0020004", "50"},
    };
    // Taken after the 99.5 percent report, so that a difference later on could come only from the
    // claims.
    const std::string before = Snapshot();
    for (const auto& k : cases) {
        json r = Claim(k.name, k.rewardId, k.amount);
        EXPECT_EQ(r["result"], "failed") << k.name;
        EXPECT_FALSE(r.contains("RewardId")) << k.name;
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Report("FreeMoney", 100)["result"], "failed");
    // The percentage is sent as text instead of a number, which ends in a script error and not in
    // an ordinary "failed" reply.
    EXPECT_EQ(Call("ReportAchievement", {{"AchievementId", "TasteOfVictory"},
                                         {"PercentCompleted", "100"}})["scriptError"],
              "InvalidArguments");
}

TEST_P(AchievementFunctionTest, AnItemRewardComesWithTheInventory) {
    StartPlayer();
    // The player may hold some of these from the start, so the later checks compare with this
    // count and not with a fixed number.
    const int held = Held()["Ball-T3-0020004"];
    ASSERT_EQ(Report("LifeCompanion", 100)["result"], "success");
    // The claim names 1 GC, but the server owes three balls for this achievement and gives those.
    json r = Claim("LifeCompanion", "GC", "1");
    ASSERT_EQ(r["result"], "success");
    EXPECT_EQ(r["RewardId"], "Ball-T3-0020004");
    EXPECT_EQ(r["RewardAmount"], "3");
    EXPECT_EQ(Held()["Ball-T3-0020004"], held + 3);
    // The item can be spread over several inventory entries, so their remaining uses are added up
    // before comparing.
    int inReply = 0;
    for (const auto& i : r["getInventory"]["Inventory"])
        if (i["ItemId"] == "Ball-T3-0020004") inReply += i["RemainingUses"].get<int>();
    EXPECT_EQ(inReply, held + 3);
}

TEST_P(AchievementFunctionTest, TheSocialSignInRewardIsOncePerLinkedAccount) {
    StartPlayer("device-not-linked");
    // This player signed in by device only, without a social link, so no reward is due.
    EXPECT_EQ(Call("SetFacebookReward", json::object())["result"], "failed");

    BackendClient& social = NewClient();
    const std::string token = service->MakeIdentityToken("social", "friend-7");
    ASSERT_TRUE(Run<LoginResult>([&](auto ok, auto err) {
                    social.LoginWithSocialToken(token, true, {}, ok, err);
                }).Ok());
    // The fixture's helpers act for the current client. From here on, Call, Balance and ReadOnly
    // concern the account with the social identity.
    client = &social;
    const int jewels = Balance("GJ");
    json r = Call("SetFacebookReward", json::object());
    ASSERT_EQ(r["result"], "ok");
    EXPECT_EQ(r["CurrencyResult"]["VirtualCurrency"], "GJ");
    EXPECT_EQ(r["CurrencyResult"]["BalanceChange"], 20);
    EXPECT_EQ(ReadOnly("IsFBReward"), "true");
    // Without this step the same call could be answered with the first reply again, and the stored
    // mark would not be tested.
    PastReplayWindow();
    EXPECT_EQ(Call("SetFacebookReward", json::object())["result"], "already");
    EXPECT_EQ(Balance("GJ"), jewels + 20);
}

TEST_P(AchievementFunctionTest, HotTimeSendsOneGiftMailInEachWindow) {
    StartPlayer();
    // The mail field is itself JSON written as text, so it is parsed a second time to count the
    // mails.
    auto mails = [&] {
        return json::parse(Call("GetMail", json::object())["mail"].get<std::string>()).size();
    };
    // The fixture's starting time lies outside the gift windows, hence "none".
    EXPECT_EQ(Call("GetHotTimeReward", {{"CountryCode", "English"}})["result"], "none");
    now = *TimeText::Parse("2024-05-01T12:10:00Z");
    json r = Call("GetHotTimeReward", {{"CountryCode", "English"}});
    EXPECT_EQ(r["result"], "ok");
    EXPECT_EQ(r["hotTime"], "12-13");
    // Another country code in the same window brings no second gift: the limit belongs to the
    // player and the window, not to the language.
    EXPECT_EQ(Call("GetHotTimeReward", {{"CountryCode", "Korean"}})["result"], "already");
    EXPECT_EQ(mails(), 1u);
    // 20:30 falls in a different window from 12:10 on the same day, so a second mail is due.
    now = *TimeText::Parse("2024-05-01T20:30:00Z");
    EXPECT_EQ(Call("GetHotTimeReward", {{"CountryCode", "English"}})["result"], "ok");
    EXPECT_EQ(mails(), 2u);
    const int jewels = Balance("GJ");
    EXPECT_EQ(Call("ReciveCurrency", {{"Type", "GJ"}, {"Amount", "5"}})["result"], "ok");
    EXPECT_EQ(Balance("GJ"), jewels + 5);
}

INSTANTIATE_TEST_SUITE_P(InProcess, AchievementFunctionTest, testing::Values(Path::InProcess),
                         PathName);

}  // namespace
}  // namespace BackendTest
