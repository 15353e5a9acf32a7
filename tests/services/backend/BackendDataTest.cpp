/*
 * Checks what the data operations hand out and what they refuse: title data, a player's own
 * records with their permission and version, and the walls between one account and another. Most
 * tests sign a client in, write through it, and read back through the same client or a second one
 * to see what was kept. Malformed requests go in through Raw, because the client builds its own
 * bodies.
 */
#include "tests/common/BackendFixture.h"

namespace BackendTest {
namespace {

class BackendDataTest : public BackendFixture {};

// A key that does not exist is left out of the answer without an error, so two keys asked give one
// entry. An empty list asks for all keys.
TEST_P(BackendDataTest, TitleDataByKeys) {
    StartService();
    BackendClient& c = SignedInClient("device-title");
    auto some = Run<std::map<std::string, std::string>>([&](auto ok, auto err) {
        c.GetTitleData({"PurchaseRewardBoxCost", "NoSuchKey"}, ok, err);
    });
    ASSERT_TRUE(some.Ok());
    ASSERT_EQ(some.value->size(), 1u);
    EXPECT_EQ(some.value->at("PurchaseRewardBoxCost"), "[0,0,0,50,100]");
    auto all = Run<std::map<std::string, std::string>>(
        [&](auto ok, auto err) { c.GetTitleData({}, ok, err); });
    ASSERT_TRUE(all.Ok());
    EXPECT_TRUE(all.value->count("1.0.0-100-g"));
}

TEST_P(BackendDataTest, OwnDataIsReadBackWithItsPermission) {
    StartService();
    BackendClient& c = SignedInClient("device-data");
    auto v1 = Run<int64_t>([&](auto ok, auto err) {
        c.UpdateUserData({{"driver", "Driver-T1-0001000"}, {"driverUpgradeLevel", "1"}},
                         DataPermission::Public, ok, err);
    });
    ASSERT_TRUE(v1.Ok());
    // No permission given: the new key turns out Private in the read below.
    auto v2 = Run<int64_t>([&](auto ok, auto err) {
        c.UpdateUserData({{"BuyProduct", "p1:2"}}, std::nullopt, ok, err);
    });
    ASSERT_TRUE(v2.Ok());
    EXPECT_GT(*v2.value, *v1.value);
    auto data = Run<UserDataResult>([&](auto ok, auto err) { c.GetUserData("", {}, ok, err); });
    ASSERT_TRUE(data.Ok());
    // The two updates add up, 2 keys and then 1; the second does not replace the first.
    ASSERT_EQ(data.value->data.size(), 3u);
    EXPECT_EQ(data.value->data["driver"].permission, DataPermission::Public);
    EXPECT_EQ(data.value->data["BuyProduct"].permission, DataPermission::Private);
    EXPECT_EQ(data.value->data["BuyProduct"].value, "p1:2");
    EXPECT_EQ(data.value->dataVersion, *v2.value);
    auto one = Run<UserDataResult>(
        [&](auto ok, auto err) { c.GetUserData(c.PlayerId(), {"driver"}, ok, err); });
    ASSERT_TRUE(one.Ok());
    EXPECT_EQ(one.value->data.size(), 1u);
}

TEST_P(BackendDataTest, OnePlayerCannotTouchAnothersPrivateData) {
    StartService();
    // Set before the sign-ins, so that Alice's new account can pay the 3500 asked further down.
    service->Content().SetInitialBalance("GC", 10000);
    BackendClient& alice = SignedInClient("device-alice");
    BackendClient& bob = SignedInClient("device-bob");
    ASSERT_TRUE(Run<int64_t>([&](auto ok, auto err) {
                    alice.UpdateUserData({{"driver", "Driver-T5-0040000"}}, DataPermission::Public,
                                         ok, err);
                }).Ok());
    ASSERT_TRUE(
        Run<int64_t>([&](auto ok, auto err) {
            alice.UpdateUserData({{"BuyProduct", "secret:1"}}, DataPermission::Private, ok, err);
        }).Ok());
    // Gives Alice read-only records, so that Bob's empty answer below means hidden, not absent.
    ASSERT_TRUE(Run<CloudFunctionResult>([&](auto ok, auto err) {
                    alice.ExecuteCloudFunction("SetRewardBoxInfo", "", true, ok, err);
                }).Ok());

    // Bob sees only Alice's public records, asked for all or by key.
    auto seen = Run<UserDataResult>(
        [&](auto ok, auto err) { bob.GetUserData(alice.PlayerId(), {}, ok, err); });
    ASSERT_TRUE(seen.Ok());
    EXPECT_EQ(seen.value->data.size(), 1u);
    EXPECT_TRUE(seen.value->data.count("driver"));
    auto byKey = Run<UserDataResult>(
        [&](auto ok, auto err) { bob.GetUserData(alice.PlayerId(), {"BuyProduct"}, ok, err); });
    ASSERT_TRUE(byKey.Ok());
    // A private record asked for by name gives success with no entry, not a refusal.
    EXPECT_TRUE(byKey.value->data.empty());
    auto readOnly = Run<UserDataResult>(
        [&](auto ok, auto err) { bob.GetUserReadOnlyData(alice.PlayerId(), {}, ok, err); });
    ASSERT_TRUE(readOnly.Ok());
    EXPECT_TRUE(readOnly.value->data.empty());

    // Bob's writes land in his own account, whatever he names.
    ASSERT_TRUE(Run<int64_t>([&](auto ok, auto err) {
                    bob.UpdateUserData({{"BuyProduct", "bob:9"}}, std::nullopt, ok, err);
                }).Ok());
    // This request carries no ticket and names a player in its body; the 401 shows that the body's
    // PlayerId does not stand in for one.
    BackendReply sneaky = Raw({"UpdateUserData", "", R"({"PlayerId":"x","Data":{"a":"b"}})"});
    EXPECT_EQ(sneaky.httpStatus, 401);
    auto mine = Run<UserDataResult>(
        [&](auto ok, auto err) { alice.GetUserData("", {"BuyProduct"}, ok, err); });
    ASSERT_TRUE(mine.Ok());
    // Bob wrote the same key a moment ago; had it reached Alice's record, bob:9 would stand here.
    EXPECT_EQ(mine.value->data["BuyProduct"].value, "secret:1");

    // Nor can he use up her items.
    auto bought = Run<PurchaseItemResult>(
        [&](auto ok, auto err) { alice.PurchaseItem("Bundle-0000200", "GC", 3500, "", ok, err); });
    ASSERT_TRUE(bought.Ok()) << bought.error->ErrorReport();
    const std::string ballInstance = bought.value->items.back().itemInstanceId;
    auto consumed = Run<ConsumeItemResult>(
        [&](auto ok, auto err) { bob.ConsumeItem(ballInstance, 1, ok, err); });
    EXPECT_EQ(consumed.Code(), BackendErrorCode::ItemNotOwned);
    auto inv = Run<InventoryResult>([&](auto ok, auto err) { alice.GetUserInventory(ok, err); });
    ASSERT_TRUE(inv.Ok());
    ASSERT_EQ(inv.value->inventory.size(), 1u);
    EXPECT_EQ(inv.value->inventory[0].remainingUses, 10);
}

TEST_P(BackendDataTest, BadUpdatesAreRefusedWhole) {
    StartService();
    BackendClient& c = SignedInClient("device-bad");
    std::map<std::string, std::string> tooMany;
    // 65 pairs, each fine by itself, so only their number can be the reason for the refusal.
    for (int i = 0; i < 65; ++i) tooMany["k" + std::to_string(i)] = "v";
    // The first three maps pair a good entry with a bad one, an empty key, a key of 129 bytes or a
    // value of 65537 bytes, so keeping the good part would show in the final read.
    const std::map<std::string, std::string> cases[] = {
        {{"ok", "1"}, {"", "empty key"}},
        {{"ok", "1"}, {std::string(129, 'k'), "long key"}},
        {{"ok", "1"}, {"big", std::string(64 * 1024 + 1, 'v')}},
        tooMany,
    };
    for (const auto& data : cases) {
        auto r =
            Run<int64_t>([&](auto ok, auto err) { c.UpdateUserData(data, std::nullopt, ok, err); });
        EXPECT_EQ(r.Code(), BackendErrorCode::InvalidParams);
    }
    // Nothing of a refused update is kept.
    auto data = Run<UserDataResult>([&](auto ok, auto err) { c.GetUserData("", {}, ok, err); });
    ASSERT_TRUE(data.Ok());
    EXPECT_TRUE(data.value->data.empty());
}

// Text that is no JSON, an array, a DeviceId of the wrong type and a missing DeviceId give 400; an
// unknown operation gives 404. Each answer must still carry an ErrorCode.
TEST_P(BackendDataTest, MalformedRequestsGetAnErrorObject) {
    StartService();
    struct Case {
        BackendCall call;
        int status;
    } cases[] = {
        {{"LoginWithDeviceId", "", "not json"}, 400},
        {{"LoginWithDeviceId", "", "[1,2]"}, 400},
        {{"LoginWithDeviceId", "", R"({"DeviceId":5})"}, 400},
        {{"LoginWithDeviceId", "", R"({"CreateAccount":true})"}, 400},
        {{"NoSuchOperation", "", "{}"}, 404},
    };
    for (const auto& c : cases) {
        BackendReply r = Raw(c.call);
        EXPECT_EQ(r.httpStatus, c.status) << c.call.body;
        EXPECT_NE(r.body.find("\"ErrorCode\""), std::string::npos) << c.call.body;
    }
}

// The tests above run on both paths, so in-process and HTTP answers must meet the same
// expectations.
INSTANTIATE_TEST_SUITE_P(BothPaths, BackendDataTest, testing::Values(Path::InProcess, Path::Http),
                         PathName);

}  // namespace
}  // namespace BackendTest
