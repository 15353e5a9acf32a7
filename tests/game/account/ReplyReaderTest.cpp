/*
 * Checks how text from the back-end becomes typed values: members of a reply, echoed user data,
 * box states and server times. The tests feed literal text straight to the readers, so they need
 * no world, clock or connection.
 */
#include "game/account/BoxState.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardGrantData.h"
#include "game/account/ServerTime.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyReaderTest, MembersReadByTheCommonRules) {
    auto r = ReplyReader::FromText(
        R"({"result":"ok","boxIndex":2,"count":"12","bad":"12a","nested":{"a":1},
            "text":"{\"a\":1}","broken":"{a"})");
    EXPECT_EQ(r.Text("result"), "ok");
    EXPECT_EQ(r.Text("missing"), "");
    EXPECT_EQ(r.Integer("boxIndex"), 2);  // through its text form
    EXPECT_EQ(r.Integer("count"), 12);
    // The whole text must be a number: "12a" is not cut to 12.
    EXPECT_FALSE(r.Integer("bad"));
    EXPECT_FALSE(r.Integer("missing"));
    ASSERT_TRUE(r.Record("nested"));
    ASSERT_TRUE(r.Record("text"));
    // An object and a string holding the same object as JSON give equal records.
    EXPECT_EQ(*r.Record("nested"), *r.Record("text"));
    EXPECT_FALSE(r.Record("broken"));
    EXPECT_FALSE(r.Record("result"));
    // Text that does not parse still gives a usable reader, whose members read as missing.
    EXPECT_EQ(ReplyReader::FromText("not json").Text("result"), "");
}

TEST(ReplyReaderTest, UserDataEchoKeepsUnknownKeysAbsent) {
    auto echo = UserDataEcho::Read(*Engine::JsonValue::Parse(
        R"({"Data":{"RewardBox-1":{"Value":"open","LastUpdated":"x","Permission":"Private"}},
            "DataVersion":4})"));
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->Value("RewardBox-1"), "open");
    // A key not echoed gives no value, which stays distinct from an empty one.
    EXPECT_FALSE(echo->Value("RewardBox-2"));
}

TEST(ReplyReaderTest, BoxStatesAndServerTimes) {
    struct Case {
        const char* text;
        BoxState::Kind kind;
    } cases[] = {{"none", BoxState::Kind::None},
                 {"unlock", BoxState::Kind::Unlock},
                 {"open", BoxState::Kind::Open},
                 {"2024-05-01T10:00:00.000Z", BoxState::Kind::Timer},
                 {"Open", BoxState::Kind::Unreadable}};
    // Case counts: "open" is Open, but "Open" is Unreadable.
    for (const auto& c : cases) EXPECT_EQ(BoxState::KindOf(c.text), c.kind) << c.text;
    // A zone in the text is honoured.
    EXPECT_EQ(ServerTime::Parse("2024-05-01T19:00:00+09:00"),
              ServerTime::Parse("2024-05-01T10:00:00Z"));
    EXPECT_EQ(BoxState::TimerEnd("2024-05-01T10:00:00.000Z"),
              ServerTime::Parse("2024-05-01T10:00:00Z"));
    // What the device sends reads back to the same moment.
    auto t = *ServerTime::Parse("2024-02-29T23:59:59.123Z");
    // The .123 proves Format keeps milliseconds; dropping them would return 23:59:59.000 and fail.
    EXPECT_EQ(ServerTime::Parse(ServerTime::Format(t)), t);
}

}  // namespace
