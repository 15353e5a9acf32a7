// The JSON form of every back-end record, out and in, against texts the
// hand-written codec produced: the field lists must not change a byte.
#include "services/backend/RecordCodec.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/backend/TimeText.h"

namespace {

using namespace Services;
using nlohmann::json;

// The parsed result is dereferenced without a check, so pass only literals that Parse accepts.
TimePoint At(const char* text) {
    return *TimeText::Parse(text);
}

// Sets the members that BareInstance leaves out, so the golden text shows each of their keys. The
// inventory and receipt goldens embed this record too, so a changed value here must be changed in
// three texts.
ItemInstance FullInstance() {
    ItemInstance i;
    i.itemId = "Ball-01";
    i.itemInstanceId = "I1";
    i.itemClass = "ball";
    i.displayName = "Red ball";
    i.catalogVersion = "v1";
    i.remainingUses = 3;
    i.expiration = At("2024-05-02T09:30:00.000Z");
    i.bundleContents = {"a", "b"};
    i.customData = {{"k", "v"}, {"n", "1"}};
    i.bundleParent = "P1";
    return i;
}

// Just the two ids are set. The golden text shows the rule for the rest: empty strings such as
// ItemClass are still written as "", while unset uses, expiration, contents, custom data and
// parent lose their key.
ItemInstance BareInstance() {
    ItemInstance i;
    i.itemId = "Ball-02";
    i.itemInstanceId = "I2";
    return i;
}

CatalogItem FullCatalogItem() {
    CatalogItem c;
    c.itemId = "Bundle-1";
    c.itemClass = "bundle";
    c.displayName = "Pack";
    c.catalogVersion = "v1";
    // Custom data is a map on an item instance but plain text on a catalog item, so the golden
    // holds it as one JSON string with escaped quotes, not as a nested object.
    c.customData = R"({"inapp_g":"golf_jewels01"})";
    c.tags = {"t1", "t2"};
    // The first list becomes BundledItems and the map of code to amount becomes
    // BundledVirtualCurrencies.
    c.bundle = CatalogBundle{{"Ball-01", "Ball-02"}, {{"GJ", 90}}};
    c.virtualCurrencyPrices = {{"GC", 3500}, {"GJ", 80}};
    // These two members have no keys of their own at the top level; they are written together
    // inside a Consumable object as UsageCount and UsagePeriod.
    c.usageCount = 5;
    c.usagePeriodSeconds = 3600;
    return c;
}

// Half-filled on purpose: a bundle without currencies and a period without a count. Each nested
// object must appear with just the part that is set, here {"UsagePeriod":60}, and the empty tags
// and prices must vanish.
CatalogItem BareCatalogItem() {
    CatalogItem c;
    c.itemId = "Plain";
    c.bundle = CatalogBundle{{"x"}, {}};
    c.usagePeriodSeconds = 60;
    return c;
}

template <class T>
std::string Out(const T& v) {
    // The json type keeps object keys sorted and dump() without arguments adds no spaces, so the
    // goldens list keys alphabetically whatever order the fields are declared in.
    return json(v).dump();
}

// Written, read back and written again: the same text both times.
template <class T>
void ExpectRoundTrip(const T& v, const std::string& golden) {
    EXPECT_EQ(Out(v), golden);
    // Reads from the golden text rather than from the output above, so a fault in reading shows by
    // itself. A member the reader drops comes back as a default and changes the second text, which
    // spares the records an equality operator.
    EXPECT_EQ(Out(json::parse(golden).get<T>()), golden);
}

TEST(RecordCodecTest, EveryRecordWritesAndReadsItsGoldenText) {
    ExpectRoundTrip(FullInstance(), R"({"BundleContents":["a","b"],"BundleParent":"P1","CatalogVersion":"v1","CustomData":{"k":"v","n":"1"},"DisplayName":"Red ball","Expiration":"2024-05-02T09:30:00.000Z","ItemClass":"ball","ItemId":"Ball-01","ItemInstanceId":"I1","RemainingUses":3})");
    ExpectRoundTrip(BareInstance(), R"({"CatalogVersion":"","DisplayName":"","ItemClass":"","ItemId":"Ball-02","ItemInstanceId":"I2"})");
    ExpectRoundTrip(FullCatalogItem(), R"({"Bundle":{"BundledItems":["Ball-01","Ball-02"],"BundledVirtualCurrencies":{"GJ":90}},"CatalogVersion":"v1","Consumable":{"UsageCount":5,"UsagePeriod":3600},"CustomData":"{\"inapp_g\":\"golf_jewels01\"}","DisplayName":"Pack","ItemClass":"bundle","ItemId":"Bundle-1","Tags":["t1","t2"],"VirtualCurrencyPrices":{"GC":3500,"GJ":80}})");
    ExpectRoundTrip(BareCatalogItem(), R"({"Bundle":{"BundledItems":["x"]},"CatalogVersion":"","Consumable":{"UsagePeriod":60},"CustomData":"","DisplayName":"","ItemClass":"","ItemId":"Plain"})");

    UserDataResult data;
    data.data["Score"] = {"1200", At("2024-05-01T09:30:00.000Z"), DataPermission::Public};
    // An empty time is not left out: it is the clock's epoch and is written as 1970-01-01. Name
    // also precedes Score in the text although it is added later, because the keys are sorted.
    data.data["Name"] = {"x", {}, DataPermission::Private};
    data.dataVersion = 7;
    ExpectRoundTrip(data, R"({"Data":{"Name":{"LastUpdated":"1970-01-01T00:00:00.000Z","Permission":"Private","Value":"x"},"Score":{"LastUpdated":"2024-05-01T09:30:00.000Z","Permission":"Public","Value":"1200"}},"DataVersion":7})");

    ExpectRoundTrip(LoginInfoRequest{true, {"a", "b"}, false, true}, R"({"GetAccountInfo":true,"GetPlayerProfile":false,"GetTitleData":true,"TitleDataKeys":["a","b"]})");
    // The flags are filled by position; alternating them makes a swap of two neighbours change the
    // text.
    AccountInfo account{"P", "Name", "https://a", true, false, true, false,
                        At("2024-01-01T00:00:00.000Z")};
    ExpectRoundTrip(account, R"({"AvatarUrl":"https://a","Created":"2024-01-01T00:00:00.000Z","HasCustomId":false,"HasDeviceId":true,"HasGamesServiceIdentity":false,"HasSocialIdentity":true,"PlayerId":"P","TitleDisplayName":"Name"})");
    PlayerProfile profile{"P", "Name", "https://a", 990};
    ExpectRoundTrip(profile, R"({"AvatarUrl":"https://a","DisplayName":"Name","PlayerId":"P","TotalValueToDateInUSD":990})");

    // Title data, profile and account are written one level down, inside InfoResultPayload, each
    // in the same form it has as a record of its own.
    LoginResult login{"P", "T", true, std::map<std::string, std::string>{{"k", "v"}}, profile,
                      account};
    ExpectRoundTrip(login, R"({"InfoResultPayload":{"AccountInfo":{"AvatarUrl":"https://a","Created":"2024-01-01T00:00:00.000Z","HasCustomId":false,"HasDeviceId":true,"HasGamesServiceIdentity":false,"HasSocialIdentity":true,"PlayerId":"P","TitleDisplayName":"Name"},"PlayerProfile":{"AvatarUrl":"https://a","DisplayName":"Name","PlayerId":"P","TotalValueToDateInUSD":990},"TitleData":{"k":"v"}},"NewlyCreated":true,"PlayerId":"P","SessionTicket":"T"})");
    // With none of the three parts present the payload stays as an empty object instead of
    // disappearing.
    ExpectRoundTrip(LoginResult{"P", "T", false, {}, {}, {}}, R"({"InfoResultPayload":{},"NewlyCreated":false,"PlayerId":"P","SessionTicket":"T"})");

    // A balance of zero is written like any other, so a reader can tell it from a currency that is
    // not listed.
    ExpectRoundTrip(InventoryResult{{FullInstance(), BareInstance()}, {{"GC", 10}, {"GJ", 0}}},
                    R"({"Inventory":[{"BundleContents":["a","b"],"BundleParent":"P1","CatalogVersion":"v1","CustomData":{"k":"v","n":"1"},"DisplayName":"Red ball","Expiration":"2024-05-02T09:30:00.000Z","ItemClass":"ball","ItemId":"Ball-01","ItemInstanceId":"I1","RemainingUses":3},{"CatalogVersion":"","DisplayName":"","ItemClass":"","ItemId":"Ball-02","ItemInstanceId":"I2"}],"VirtualCurrency":{"GC":10,"GJ":0}})");
    ExpectRoundTrip(ConsumeItemResult{"I1", 2}, R"({"ItemInstanceId":"I1","RemainingUses":2})");
    ExpectRoundTrip(PurchaseItemResult{{BareInstance()}, {{"GJ", -1}}}, R"({"Items":[{"CatalogVersion":"","DisplayName":"","ItemClass":"","ItemId":"Ball-02","ItemInstanceId":"I2"}],"VirtualCurrency":{"GJ":-1}})");
    ExpectRoundTrip(ModifyCurrencyResult{"GC", 90, -10}, R"({"Balance":90,"BalanceChange":-10,"VirtualCurrency":"GC"})");
    ExpectRoundTrip(FriendInfo{"F", "Friend", "", true}, R"({"AvatarUrl":"","FriendPlayerId":"F","TitleDisplayName":"Friend","ViaSocialNetwork":true})");
    ExpectRoundTrip(StatisticValue{"BestDistance", 301}, R"({"StatisticName":"BestDistance","Value":301})");
    ExpectRoundTrip(LeaderboardEntry{"P", "Name", "", 450, 2, "KR"}, R"({"AvatarUrl":"","CountryCode":"KR","DisplayName":"Name","PlayerId":"P","Position":2,"StatValue":450})");
    // The function's result is held as JSON text but written as real JSON, so its keys come out
    // sorted: b before a goes in, a before b comes out. Without a script error there is no Error
    // key.
    ExpectRoundTrip(CloudFunctionResult{"Fn", R"({"b":1,"a":[2]})", std::nullopt}, R"({"FunctionName":"Fn","FunctionResult":{"a":[2],"b":1}})");
    // An error is written beside the result and does not replace it.
    ExpectRoundTrip(CloudFunctionResult{"Fn", "{}", ScriptError{"E", "M", "at Fn"}}, R"({"Error":{"Error":"E","Message":"M","StackTrace":"at Fn"},"FunctionName":"Fn","FunctionResult":{}})");
    ExpectRoundTrip(ReceiptValidationResult{"O", {FullInstance()}, {{"GJ", 140}}}, R"({"GrantedItems":[{"BundleContents":["a","b"],"BundleParent":"P1","CatalogVersion":"v1","CustomData":{"k":"v","n":"1"},"DisplayName":"Red ball","Expiration":"2024-05-02T09:30:00.000Z","ItemClass":"ball","ItemId":"Ball-01","ItemInstanceId":"I1","RemainingUses":3}],"OrderId":"O","VirtualCurrency":{"GJ":140}})");
}

// Reads that tolerate a wrong type, set against the ones at the end that must throw. A change to
// the shared field handling must keep the two groups apart.
TEST(RecordCodecTest, LenientReadsStayLenient) {
    // Seed files hold custom data as an object; results may arrive as text.
    const auto item = json::parse(R"({"ItemId":"X","CustomData":{"a":"b"},"Consumable":{"UsageCount":"2"},
                                      "Bundle":"none","Tags":["t"]})")
                          .get<CatalogItem>();
    // An object is turned back into compact text, since the member is a string.
    EXPECT_EQ(item.customData, R"({"a":"b"})");
    // The text "2" is not converted to a number; the count is left unset, and so is the bundle
    // given as a word.
    EXPECT_FALSE(item.usageCount);
    EXPECT_FALSE(item.bundle);
    EXPECT_EQ(item.tags, std::vector<std::string>{"t"});
    const auto inst = json::parse(R"({"CustomData":{"n":1,"s":"t"},"RemainingUses":"x",
                                      "Expiration":"not a time"})")
                          .get<ItemInstance>();
    // Values in an instance's map are text, so the number 1 becomes "1", while a string keeps its
    // content without added quotes.
    EXPECT_EQ(inst.customData, (std::map<std::string, std::string>{{"n", "1"}, {"s", "t"}}));
    EXPECT_FALSE(inst.remainingUses);
    EXPECT_FALSE(inst.expiration);
    // A result that is a JSON string is stored as its bare content, without the quotes.
    EXPECT_EQ(json::parse(R"({"FunctionResult":"text"})").get<CloudFunctionResult>().functionResult,
              "text");
    // A missing result reads as an empty object, so the member still holds text that parses as
    // JSON.
    EXPECT_EQ(json::parse(R"({"FunctionName":"f"})").get<CloudFunctionResult>().functionResult,
              "{}");
    // A member of the wrong type is a reply that does not read.
    EXPECT_THROW(json::parse(R"({"ItemId":5})").get<ItemInstance>(), json::exception);
    // The wrong type sits two levels down, inside one data entry, and must still fail the whole
    // read.
    EXPECT_THROW(json::parse(R"({"Data":{"k":{"Permission":1}}})").get<UserDataResult>(),
                 json::exception);
}

}  // namespace
