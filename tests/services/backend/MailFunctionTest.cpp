/*
 * Sends mail with the operator's command and then reads, claims and deletes it as a player through
 * the backend functions. SendMail and the running service meet in the same data file, so what the
 * command writes shows up in the next Mails call. Gifts are claimed by type or item and amount,
 * not by mail id, and deletion goes by mail id. Calls are made as whichever player client points
 * to, which the last test uses to switch players.
 */
#include "services/backend/MailCommand.h"
#include "tests/services/backend/RewardFunctionFixture.h"

namespace BackendTest {
namespace {

class MailFunctionTest : public RewardFunctionFixture {
protected:
    // The operator's command on the running server's data file.
    int SendMail(std::vector<std::string> args) {
        // The shared options go in before argv is built, because argv points into the strings of
        // args and an insertion would move them. Taking args by value leaves the caller's list as
        // it was.
        args.insert(args.begin(),
                    {"mail", "--data", settings.dataFile, "--content", settings.contentFolder});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // Keeps the command's output out of the test log. Both captures must be ended before the
        // next call, since googletest allows one capture per stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int rc = Services::RunMailCommand(static_cast<int>(argv.size()), argv.data());
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return rc;
    }
    // The mailbox, in the order of the reply's object.
    std::vector<json> Mails() {
        json r = Call("GetMail", json::object());
        // Parsed keeping the order of the object: the mailbox lists in that order.
        const auto mails = nlohmann::ordered_json::parse(r["mail"].get<std::string>());
        std::vector<json> out;
        for (const auto& entry : mails.items()) out.push_back(json::parse(entry.value().dump()));
        return out;
    }
};

TEST_P(MailFunctionTest, TheOperatorCommandRefusesWhatItCannotSend) {
    StartPlayer();
    const std::string me = client->PlayerId();
    // The expected code tells two kinds of refusal apart: 2 when the arguments are wrong by
    // themselves, such as a missing option or an amount of 0, and 1 when they are well formed but
    // name a player, currency or item that cannot be used.
    struct Case {
        std::vector<std::string> args;
        int rc;
    } cases[] = {
        {{"--message", "hi"}, 2},
        {{"--to", me}, 2},
        {{"--to", me, "--message", "hi", "--colour", "red"}, 2},
        {{"--to", me, "--message", "hi", "--gift", "GC", "--amount", "0"}, 2},
        {{"--to", me, "--message", "hi", "--gift", "GC", "--amount", "12x"}, 2},
        {{"--to", me, "--message", "hi", "--item", "Ball-T3-0020004", "--amount", "1000"}, 2},
        {{"--to", me, "--message", "hi", "--gift", "GC", "--item", "Ball-T3-0020004", "--amount",
          "1"},
         2},
        {{"--to", "NOBODY", "--message", "hi"}, 1},
        {{"--to", me, "--message", "hi", "--gift", "XX", "--amount", "5"}, 1},
        {{"--to", me, "--message", "hi", "--item", "Ball-T9-9999999", "--amount", "5"}, 1},
        // A bundle's display name holds "-": the mailbox could not claim it.
        {{"--to", me, "--message", "hi", "--item", "Bundle-0002100", "--amount", "1"}, 1},
    };
    for (const auto& k : cases) {
        std::string line;
        for (const auto& a : k.args) line += a + " ";
        EXPECT_EQ(SendMail(k.args), k.rc) << line;
    }
    // Nine of the refused commands were addressed to this player, and none may leave a mail
    // behind.
    EXPECT_TRUE(Mails().empty());
}

TEST_P(MailFunctionTest, AGiftMailIsFetchedClaimedOnceAndDeleted) {
    StartPlayer();
    const std::string me = client->PlayerId();
    ASSERT_EQ(SendMail({"--to", me, "--sender", "Caddie", "--message", "Coins for you", "--gift",
                        "GC", "--amount", "500"}),
              0);
    ASSERT_EQ(
        SendMail({"--to", me, "--message", "A ball", "--item", "Ball-T3-0020004", "--amount", "2"}),
        0);
    ASSERT_EQ(SendMail({"--to", me, "--message", "Welcome"}), 0);

    // The checks below go by position, so they rely on the mailbox listing mails in the order they
    // were sent: coins, ball, plain text.
    std::vector<json> mails = Mails();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0]["sender"], "Caddie");
    EXPECT_EQ(mails[0]["message"], "Coins for you");
    EXPECT_EQ(mails[0]["item"], "GC-500");
    EXPECT_EQ(mails[0]["confirmation"], false);
    EXPECT_EQ(mails[1]["item"], "ITEM-FOCUS-2");  // what the mailbox claims by
    EXPECT_EQ(mails[2]["item"], "");

    // Claims that no stored mail backs are refused and change nothing.
    struct Case {
        const char* function;
        json args;
    } forged[] = {
        {"ReciveCurrency", {{"Type", "GC"}, {"Amount", "999"}}},
        {"ReciveCurrency", {{"Type", "GJ"}, {"Amount", "500"}}},
        {"ReciveItem", {{"ItemId", "Ball-T3-0020004"}, {"Amount", "5"}}},
        {"ReciveItem", {{"ItemId", "Driver-T5-0040000"}, {"Amount", "2"}}},
    };
    const std::string before = Snapshot();
    for (const auto& k : forged) {
        json r = Call(k.function, k.args);
        EXPECT_EQ(r["result"], "failed") << k.args.dump();
        EXPECT_FALSE(r.contains("type"));
    }
    // A negative amount is an error in the arguments, not a claim without a mail, so it is
    // answered with scriptError instead of a failed result.
    EXPECT_EQ(Call("ReciveCurrency", {{"Type", "GC"}, {"Amount", "-500"}})["scriptError"],
              "InvalidArguments");
    EXPECT_EQ(Snapshot(), before);

    const int coins = Balance("GC");
    json coin = Call("ReciveCurrency", {{"Type", "GC"}, {"Amount", "500"}});
    ASSERT_EQ(coin["result"], "ok");
    EXPECT_EQ(coin["type"], "GC");
    EXPECT_EQ(coin["amount"], 500);
    EXPECT_EQ(Balance("GC"), coins + 500);
    // The amount is sent as a number this time and still gets the plain failed result: the one
    // mail of 500 coins is already used up.
    EXPECT_EQ(Call("ReciveCurrency", {{"Type", "GC"}, {"Amount", 500}})["result"], "failed");
    EXPECT_EQ(Balance("GC"), coins + 500);

    // Compared as a difference, so the balls a new player starts with do not matter.
    const int balls = Held()["Ball-T3-0020004"];
    json item = Call("ReciveItem",
                     {{"ItemId", "Ball-T3-0020004"}, {"Amount", "2"}, {"CatalogVersion", "v1"}});
    ASSERT_EQ(item["result"], "ok");
    EXPECT_EQ(item["ReciveAmount"], "2");
    // ItemGrantResults and getInventory arrive as strings of JSON and need parsing before their
    // contents can be checked.
    json granted = json::parse(item["ItemGrantResults"].get<std::string>());
    ASSERT_FALSE(granted.empty());
    EXPECT_EQ(granted.back()["ItemId"], "Ball-T3-0020004");
    EXPECT_TRUE(json::parse(item["getInventory"].get<std::string>()).contains("Inventory"));
    EXPECT_EQ(Held()["Ball-T3-0020004"], balls + 2);
    EXPECT_EQ(Call("ReciveItem", {{"ItemId", "Ball-T3-0020004"}, {"Amount", "2"}})["result"],
              "failed");

    // A claimed gift stays listed as taken until deleted, and cannot be claimed from the list.
    mails = Mails();
    EXPECT_EQ(mails[0]["confirmation"], true);
    EXPECT_EQ(mails[0]["item"], "");
    const std::string id = mails[0]["mailId"];
    EXPECT_EQ(Call("DeleteMail", {{"MailId", id}})["result"], "ok");
    EXPECT_EQ(Call("DeleteMail", {{"MailId", id}})["result"], "failed");
    // Three mails less the deleted one; the claimed ball mail still counts.
    EXPECT_EQ(Mails().size(), 2u);

    // Another player cannot touch this player's mail.
    const std::string other = mails[2]["mailId"];
    client = &SignedInClient("device-other");
    EXPECT_EQ(Call("DeleteMail", {{"MailId", other}})["result"], "failed");
    EXPECT_TRUE(Mails().empty());
}

INSTANTIATE_TEST_SUITE_P(InProcess, MailFunctionTest, testing::Values(Path::InProcess), PathName);

}  // namespace
}  // namespace BackendTest
