/*
 * Runs the mailbox requests of a player's account against a test backend: fetching mails, claiming
 * currency and item gifts, deleting a mail, and writing two small user-data records. A test either
 * sends a real mail or fixes the reply of a cloud function, then makes a request on player and
 * steps the world until a callback or another visible effect arrives. Outcomes are checked both in
 * the callback's arguments and in the state around them, such as balances, bag, popups and the
 * waiting display. The suite runs once in-process and once over HTTP.
 */
#include <nlohmann/json.hpp>

#include "services/backend/CloudContext.h"
#include "services/backend/CloudFunctionRegistry.h"
#include "tests/game/account/RewardFixture.h"

namespace AccountTest {
namespace {

using nlohmann::json;

// Adds helpers that turn the callback-style requests into plain return values by stepping the
// world until an answer is in.
class MailRequestTest : public RewardFixture {
protected:
    std::optional<std::vector<MailInfoGroup>> Mails() {
        // The outer optional says whether the callback ran, the inner one whether it brought a
        // list. Both cases return nullopt, but a callback that did not run also fails the
        // expectation below.
        std::optional<std::optional<std::vector<MailInfoGroup>>> got;
        player->GetMail([&](auto list) { got = std::move(list); });
        EXPECT_TRUE(Step([&] { return got.has_value(); }));
        return got.value_or(std::nullopt);
    }
    // A currency claim; the callback's (type, amount), or nothing when it was not called.
    std::optional<std::pair<std::string, std::string>> ClaimCurrency(const std::string& type,
                                                                     const std::string& amount) {
        std::optional<std::pair<std::string, std::string>> got;
        player->ReciveCurrency(type, amount, [&](std::string t, std::string n) { got = {t, n}; });
        // A refused claim does not call back, so an error popup ends the wait too. A popup left
        // over from an earlier step would end it early, which is why the caller that expects
        // refusals clears the list first.
        Step([&] { return got.has_value() || !screens.errorPopups.empty(); });
        return got;
    }
};

TEST_P(MailRequestTest, AGiftMailIsFetchedClaimedOnceAndDeleted) {
    Start();
    ASSERT_EQ(
        SendMail({"--message", "Welcome", "--sender", "Golf", "--gift", "GC", "--amount", "500"}),
        0);
    auto mails = Mails();
    ASSERT_TRUE(mails);
    ASSERT_EQ(mails->size(), 1u);
    const MailInfo mail = (*mails)[0].info;
    EXPECT_EQ(mail.message, "Welcome");
    EXPECT_EQ(mail.sender, "Golf");
    // Gift code and amount arrive joined in one string: "GC" and 500 become "GC-500".
    EXPECT_EQ(mail.item, "GC-500");
    EXPECT_FALSE(mail.confirmation);

    const int coins = player->Coin;
    EXPECT_EQ(ClaimCurrency("GC", "500"), (std::pair<std::string, std::string>{"GC", "500"}));
    EXPECT_EQ(player->Coin, coins + 500);
    EXPECT_EQ(screens.shownCoin, coins + 500);
    EXPECT_TRUE(player->tempReciveType.empty());

    // The same claim again, or one for a mail that never existed: refused and told.
    for (auto [type, amount] : {std::pair{"GC", "500"}, std::pair{"GJ", "1000"}}) {
        screens.errorPopups.clear();
        // An hour passes on the device before each claim, so the refusal is not tied to the repeat
        // coming at the same moment.
        deviceNow += std::chrono::hours(1);
        EXPECT_FALSE(ClaimCurrency(type, amount)) << type;
        ASSERT_EQ(screens.errorPopups.size(), 1u) << type;
        EXPECT_FALSE(screens.waitingShown);
    }
    EXPECT_EQ(player->Coin, coins + 500);

    player->DeleteMail(mail.mailId);
    // The id is set as soon as the request is made and emptied when the deletion is done. Waiting
    // for that keeps the next fetch from overtaking the delete.
    EXPECT_EQ(player->deleteMail_mailId, mail.mailId);
    ASSERT_TRUE(Step([&] { return player->deleteMail_mailId.empty(); }));
    mails = Mails();
    ASSERT_TRUE(mails);
    EXPECT_TRUE(mails->empty());
}

TEST_P(MailRequestTest, AnItemGiftGoesToTheBag) {
    Start();
    ASSERT_EQ(SendMail({"--message", "A ball", "--item", "Ball-T3-0020004", "--amount", "2"}), 0);
    auto mails = Mails();
    ASSERT_TRUE(mails && mails->size() == 1u);
    EXPECT_EQ((*mails)[0].info.item.substr((*mails)[0].info.item.size() - 2), "-2");

    // A missing ball counts as 0 and one without a use count as 1, so receiving the first ball
    // shows as an increase as well.
    auto uses = [] {
        const auto* ball = InventoryArchive::Instance()->GetItem("Ball-T3-0020004");
        return ball ? ball->remainingUses.value_or(1) : 0;
    };
    const int before = uses();
    std::optional<std::pair<size_t, std::string>> got;
    // Set by hand so that the check after the claim proves the claim hides it.
    screens.waitingShown = true;  // the mail cell's busy popup
    player->ReciveItem("Ball-T3-0020004", "2",
                       [&](std::vector<Services::ItemInstance> items, std::string amount) {
                           got = {items.size(), amount};
                       });
    ASSERT_TRUE(Step([&] { return got.has_value(); }));
    EXPECT_EQ(got->second, "2");
    EXPECT_GE(got->first, 1u);
    EXPECT_GT(uses(), before);
    EXPECT_FALSE(screens.waitingShown);
    EXPECT_EQ(rewards.bagUpdates, 1);

    // Claimed: the mailbox shows it without its gift, and a second claim grants nothing.
    mails = Mails();
    ASSERT_TRUE(mails && mails->size() == 1u);
    EXPECT_TRUE((*mails)[0].info.confirmation);
    EXPECT_EQ((*mails)[0].info.item, "");
    const int after = uses();
    got.reset();
    deviceNow += std::chrono::hours(1);
    player->ReciveItem("Ball-T3-0020004", "2", [&](auto, std::string) { got = {0, ""}; });
    // A claim that grants nothing does not call back, so the second bag update is the sign that
    // its reply was handled. Only after that does an empty got mean anything.
    ASSERT_TRUE(Step([&] { return rewards.bagUpdates == 2; }));
    EXPECT_FALSE(got);
    EXPECT_EQ(uses(), after);
}

TEST_P(MailRequestTest, RepliesAsTheMailboxReadsThem) {
    Start();
    // No "mail": no list; an empty one: an empty list.
    Answer("GetMail", json{{"result", "ok"}});
    EXPECT_FALSE(Mails());
    Answer("GetMail", json{{"result", "ok"}, {"mail", "{}"}});
    auto mails = Mails();
    ASSERT_TRUE(mails);
    EXPECT_TRUE(mails->empty());
    // Listed in the order of the object.
    Answer("GetMail",
           json{{"mail", R"({"b":{"mailId":"b","confirmation":true},"a":{"mailId":"a"}})"}});
    mails = Mails();
    ASSERT_TRUE(mails && mails->size() == 2u);
    // The mails travel as JSON text inside a string. As a nested nlohmann object the keys would be
    // sorted and "a" would come first; here "b" must stay first.
    EXPECT_EQ((*mails)[0].info.mailId, "b");
    EXPECT_TRUE((*mails)[0].info.confirmation);
    EXPECT_EQ((*mails)[1].info.mailId, "a");

    // The amount as a number or as digits in a string.
    for (json amount : {json(500), json("500")}) {
        Answer("ReciveCurrency", json{{"type", "GC"}, {"amount", amount}});
        // Read anew in each round, because both rounds add 500 to the same account.
        const int coins = player->Coin;
        EXPECT_EQ(ClaimCurrency("GC", "500"), (std::pair<std::string, std::string>{"GC", "500"}));
        EXPECT_EQ(player->Coin, coins + 500);
    }

    // An item claim without "ReciveAmount" is one; without "ItemGrantResults" nobody is called.
    Answer("ReciveItem", json{{"ItemGrantResults", "[]"}});
    std::optional<std::string> amount;
    player->ReciveItem("Ball-T3-0020004", "2", [&](auto, std::string n) { amount = n; });
    ASSERT_TRUE(Step([&] { return amount.has_value(); }));
    // The claim asked for "2", yet "1" is reported: the amount comes from the reply, not from the
    // request. The empty grant list still counts as present.
    EXPECT_EQ(*amount, "1");
    Answer("ReciveItem", json{{"result", "ok"}});
    amount.reset();
    const int bag = rewards.bagUpdates;
    player->ReciveItem("Ball-T3-0020004", "2", [&](auto, std::string n) { amount = n; });
    ASSERT_TRUE(Step([&] { return rewards.bagUpdates > bag; }));
    EXPECT_FALSE(amount);

    // A script error of the item claim is shown as "Grant Item Failed".
    service->Functions().Register("ReciveItem", [](Services::CloudContext&, const json&) -> json {
        throw Services::ScriptFailure{"CloudScriptException", "x"};
    });
    screens.errorPopups.clear();
    player->ReciveItem("Ball-T3-0020004", "2", nullptr);
    ASSERT_TRUE(Step([&] { return !screens.errorPopups.empty(); }));
    // The player sees this fixed text and not the script's own message "x".
    EXPECT_EQ(screens.errorPopups[0].message, "Grant Item Failed");
}

TEST_P(MailRequestTest, AClaimThatFailsInTransportIsSentAgainOnceASecond) {
    Start();
    ASSERT_EQ(SendMail({"--message", "Gems", "--gift", "GJ", "--amount", "30"}), 0);
    const int jewels = player->Jewelry;
    // Three failures and then a success make four sends with three waits of about a second between
    // them, hence the count of 4 and the minimum of 3.0 seconds below.
    service->InjectFailure("ReciveCurrency", Services::BackendErrorCode::ServiceUnavailable, 3);
    const double start = world->time.unscaledTime;
    // This also shows that transport failures raise no popup, since one would end the helper's
    // wait with an empty result.
    EXPECT_EQ(ClaimCurrency("GJ", "30"), (std::pair<std::string, std::string>{"GJ", "30"}));
    EXPECT_EQ(player->SendCount("ReciveCurrency"), 4);
    EXPECT_GE(world->time.unscaledTime - start, 3.0);
    EXPECT_EQ(player->Jewelry, jewels + 30);
}

TEST_P(MailRequestTest, TheReviewAndMailCountRecordsAreWritten) {
    Start();
    player->UpdateMailCount(0);
    player->UpdateReviewConfirm();
    ASSERT_TRUE(Step([&] { return player->isReviewConfirm; }));
    // The mail count's write has no reply to wait for: read until it is there.
    std::optional<Services::UserDataResult> data;
    for (int tries = 0; tries < 50 && !(data && data->data.count("MailCount")); ++tries) {
        // Dropping the previous answer makes the wait below last until this round's reply;
        // otherwise the old data would satisfy it at once.
        data.reset();
        connection->client->GetUserData(
            "", {"MailCount", "Reviewconfirm"},
            [&](const Services::UserDataResult& r) { data = r; },
            [](const Services::BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        ASSERT_TRUE(Step([&] { return data.has_value(); }));
    }
    // If all tries ran out, the lookup adds an empty entry and the comparison fails instead of
    // reading something absent.
    EXPECT_EQ(data->data["MailCount"].value, "0");
    EXPECT_EQ(data->data["MailCount"].permission, Services::DataPermission::Private);
    EXPECT_EQ(data->data["Reviewconfirm"].value, "True");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MailRequestTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace AccountTest
