/*
 * Checks how plain structs are written to and read from JSON. A record lists its members in a
 * Fields template, and the same list drives both directions: Json::ToJson visits it to write,
 * Json::FromJsonOverwrite to fill an existing record. Reading is lenient inside an object, where a
 * missing or unsuitable member keeps its value, but strict about the text itself, where a failure
 * changes nothing. Records may also have OnBeforeSerialize and OnAfterDeserialize hooks, which
 * convert between the stored members and others that Fields does not list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "engine/json/Json.h"

using namespace Engine;

namespace {

// Enums are stored as their number; the WrongTypes test shows that the name "AddOn" is not
// accepted.
enum class Rule { None = 0, LongHit = 1, AddOn = 2 };

// The strings given to v are the keys in the text, so changing one means older text no longer
// fills that member.
struct SettingInfo {
    bool isSound = true;
    bool isVibation = true;
    bool isFristSetting = true;
    bool isQulityMode = false;
    template <class V>
    void Fields(V& v) {
        v("isSound", isSound);
        v("isVibation", isVibation);
        v("isFristSetting", isFristSetting);
        v("isQulityMode", isQulityMode);
    }
};

// power defaults to 1.5 rather than 0, so a defaulted member can be told from a zeroed one.
struct Row {
    int id = 0;
    std::string name;
    float power = 1.5f;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("power", power);
    }
    bool operator==(const Row&) const = default;
};

// One member for each supported type, with integers near their limits and text that needs
// escaping. The defaults matter: tests compare with them to see whether a read changed anything.
struct Everything {
    bool flag = false;
    int8_t i8 = -8;
    uint8_t u8 = 200;
    int16_t i16 = -16000;
    uint16_t u16 = 60000;
    int i32 = -2000000000;
    unsigned u32 = 4000000000u;
    int64_t i64 = INT64_MIN;
    uint64_t u64 = UINT64_MAX;
    Rule rule = Rule::AddOn;
    float f = 0.1f;
    double d = 0.1;
    std::string text = "caf\xC3\xA9 \"quoted\"\n\t\\";
    std::vector<int> ints{1, 2, 3};
    std::vector<bool> bools{true, false};
    std::vector<std::vector<std::string>> nested{{"a"}, {}, {"b", "c"}};
    std::vector<Row> rows{{1, "one", 2.f}, {2, "two", 0.25f}};
    Row row{7, "seven", -3.5f};
    JsonValue extra = JsonValue::MakeObject();
    Vector2 v2{1.f, -2.f};
    Vector3 v3{0.5f, 1.25f, -0.f};
    Quaternion q{0.f, 0.70710677f, 0.f, 0.70710677f};
    Color c{1.f, 0.92f, 0.016f, 1.f};
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("i8", i8);
        v("u8", u8);
        v("i16", i16);
        v("u16", u16);
        v("i32", i32);
        v("u32", u32);
        v("i64", i64);
        v("u64", u64);
        v("rule", rule);
        v("f", f);
        v("d", d);
        v("text", text);
        v("ints", ints);
        v("bools", bools);
        v("nested", nested);
        v("rows", rows);
        v("row", row);
        v("extra", extra);
        v("v2", v2);
        v("v3", v3);
        v("q", q);
        v("c", c);
    }
};

// Compares member by member, so a failure names the field.
void ExpectSame(const Everything& a, const Everything& b) {
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.i8, b.i8);
    EXPECT_EQ(a.u8, b.u8);
    EXPECT_EQ(a.i16, b.i16);
    EXPECT_EQ(a.u16, b.u16);
    EXPECT_EQ(a.i32, b.i32);
    EXPECT_EQ(a.u32, b.u32);
    EXPECT_EQ(a.i64, b.i64);
    EXPECT_EQ(a.u64, b.u64);
    EXPECT_EQ(a.rule, b.rule);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.ints, b.ints);
    EXPECT_EQ(a.bools, b.bools);
    EXPECT_EQ(a.nested, b.nested);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.row, b.row);
    EXPECT_EQ(a.extra, b.extra);
    EXPECT_EQ(a.v2, b.v2);
    EXPECT_EQ(a.v3, b.v3);
    // -0.f == 0.f holds, so the comparison above cannot see a lost sign. Both callers pass records
    // with a negative zero here.
    EXPECT_TRUE(std::signbit(b.v3.z));
    EXPECT_EQ(a.q, b.q);
    EXPECT_EQ(a.c, b.c);
}

// The second list stays empty to show that it is written as [] on one line even in the indented
// form.
struct Table {
    std::vector<Row> items;
    std::vector<int> empty;
    template <class V>
    void Fields(V& v) {
        v("items", items);
        v("empty", empty);
    }
};

TEST(JsonRecord, CompactFormIsExactAndInDeclaredOrder) {
    SettingInfo s;
    s.isFristSetting = false;
    s.isQulityMode = true;
    EXPECT_EQ(Json::ToJson(s),
              R"({"isSound":true,"isVibation":true,"isFristSetting":false,"isQulityMode":true})");

    Row r{3, "x", 406.f};
    // A whole float keeps its ".0" in the text.
    EXPECT_EQ(Json::ToJson(r), R"({"id":3,"name":"x","power":406.0})");
}

TEST(JsonRecord, IndentedFormIsReadableAndReadsBack) {
    Table t;
    t.items = {{1, "a", 0.5f}};
    const char* expected =
        "{\n"
        "    \"items\": [\n"
        "        {\n"
        "            \"id\": 1,\n"
        "            \"name\": \"a\",\n"
        "            \"power\": 0.5\n"
        "        }\n"
        "    ],\n"
        "    \"empty\": []\n"
        "}";
    std::string text = Json::ToJson(t, true);
    EXPECT_EQ(text, expected);
    Table back;
    ASSERT_TRUE(Json::FromJsonOverwrite(text, back));
    EXPECT_EQ(back.items, t.items);
}

TEST(JsonRecord, EveryFieldTypeRoundTrips) {
    // Every field differs from its default, so a field that is not read shows up.
    Everything a;
    a.flag = true, a.i8 = 127, a.u8 = 1, a.i16 = 3, a.u16 = 4, a.i32 = INT32_MAX;
    // The u64 value is 2^63, one more than an int64_t can hold, so reading it through a signed
    // number would fail.
    a.u32 = 6, a.i64 = INT64_MAX, a.u64 = 9223372036854775808ull, a.rule = Rule::LongHit;
    // A third needs its full digits to come back equal, and control characters such as \x01 must
    // be escaped in JSON.
    a.f = -1e-7f, a.d = 1.0 / 3.0, a.text = "\x01 \x1f \u00e9 / \xe2\x82\xac \xf0\x9f\x8f\x8c";
    // The empty list has to replace the default {1, 2, 3}, not leave it standing.
    a.ints = {}, a.bools = {false, false, true}, a.nested = {{}, {"z"}};
    a.rows = {{9, "nine", 0.3f}}, a.row = {8, "", 0.f};
    a.extra.Set("z", 1);
    a.extra.Set("a", JsonValue::MakeArray()).Push("deep");
    a.v2 = {0.1f, 0.2f}, a.v3 = {3.f, 4.f, -0.f}, a.q = {0.5f, 0.5f, 0.5f, 0.5f};
    a.c = {0.f, 0.5f, 1.f, 0.25f};
    for (bool pretty : {false, true}) {
        std::string text = Json::ToJson(a, pretty);
        Everything b;
        ASSERT_TRUE(Json::FromJsonOverwrite(text, b)) << text;
        ExpectSame(a, b);
    }
}

TEST(JsonRecord, MissingMembersKeepCurrentValuesAndUnknownOnesAreIgnored) {
    Row r{5, "keep", 9.f};
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"name":"new","unknown":[1,{"x":2}],"other":null})", r));
    EXPECT_EQ(r, (Row{5, "new", 9.f}));

    // FromJson starts from a default-constructed record, so an empty object yields the defaults.
    auto fresh = Json::FromJson<SettingInfo>("{}");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Json::ToJson(*fresh), Json::ToJson(SettingInfo{}));

    // A nested record is read member by member over its current value.
    Everything e;
    e.row = {1, "old", 2.f};
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"row":{"id":8}})", e));
    EXPECT_EQ(e.row, (Row{8, "old", 2.f}));
}

TEST(JsonRecord, WrongTypesKeepCurrentValues) {
    struct Case {
        const char* text;
    };
    // Each member has a type the field cannot take.
    const Case cases[] = {
        {R"({"flag":1})"},       {R"({"flag":"true"})"},
        {R"({"i32":"5"})"},      {R"({"i32":5.5})"},
        {R"({"i32":1e10})"},     {R"({"i8":128})"},
        {R"({"u8":-1})"},        {R"({"u32":-1})"},
        {R"({"u64":-1})"},       {R"({"i64":9223372036854775808})"},
        {R"({"i32":null})"},     {R"({"f":"0.5"})"},
        {R"({"f":1e39})"},       {R"({"f":true})"},
        {R"({"d":[]})"},         {R"({"text":5})"},
        {R"({"text":null})"},    {R"({"ints":{}})"},
        {R"({"ints":"1,2"})"},   {R"({"rows":5})"},
        {R"({"row":[1]})"},      {R"({"row":"x"})"},
        {R"({"v3":[1,2,3]})"},   {R"({"v3":{"x":"1"}})"},
        {R"({"rule":"AddOn"})"},
    };
    for (const Case& c : cases) {
        Everything e;
        // The read as a whole succeeds, because the text is a proper object; just the unsuitable
        // member is passed over. Out of range counts as unsuitable: 128 for int8_t, 1e39 for a
        // float, and 9223372036854775808, one past INT64_MAX.
        ASSERT_TRUE(Json::FromJsonOverwrite(c.text, e)) << c.text;
        ExpectSame(Everything{}, e);
    }
}

TEST(JsonRecord, NumbersThatFitAreTaken) {
    Everything e;
    // The value decides, not the spelling: 5.0 has no fraction and fits an int, and whole numbers
    // fit float and double. The others sit exactly on the limits of their types.
    ASSERT_TRUE(Json::FromJsonOverwrite(
        R"({"i32":5.0,"u8":255,"i8":-128,"f":3,"d":-7,"u64":18446744073709551615,"rule":1,"i64":-9223372036854775808})",
        e));
    EXPECT_EQ(e.i32, 5);
    EXPECT_EQ(e.u8, 255);
    EXPECT_EQ(e.i8, -128);
    EXPECT_EQ(e.f, 3.f);
    EXPECT_EQ(e.d, -7.0);
    EXPECT_EQ(e.u64, UINT64_MAX);
    EXPECT_EQ(e.rule, Rule::LongHit);
    EXPECT_EQ(e.i64, INT64_MIN);
}

TEST(JsonRecord, BadElementsBecomeDefaultsSoListsStayPaired) {
    Everything e;
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"ints":[1,"x",3,null],"rows":[{"id":4},7]})", e));
    // Unlike a member, a bad element is not skipped: the 3 stays at index 2, so lists that belong
    // together by index still match.
    EXPECT_EQ(e.ints, (std::vector<int>{1, 0, 3, 0}));
    ASSERT_EQ(e.rows.size(), 2u);
    // Elements start from a fresh Row, not from the one previously at that index: the name is
    // empty and power is 1.5, although rows[0] held "one" and 2.0 before.
    EXPECT_EQ(e.rows[0], (Row{4, "", 1.5f}));
    EXPECT_EQ(e.rows[1], Row{});
}

TEST(JsonRecord, TextThatIsNotAnObjectFailsAndLeavesTheRecord) {
    // Covers blank text, other JSON values, a trailing comma, text after the object, single quotes
    // and a leading zero. A string holding "{}" is refused here too, although FromValue accepts an
    // object given as text.
    const char* cases[] = {
        "",  "   ",         "[]",           "5",        "\"{}\"",      "null",
        "{", "{\"id\":1,}", "{\"id\":1} x", "{'id':1}", "{\"id\":01}", "{\"id\":1}{}"};
    for (const char* text : cases) {
        Row r{9, "keep", 2.f};
        std::string error;
        EXPECT_FALSE(Json::FromJsonOverwrite(text, r, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(r, (Row{9, "keep", 2.f}));
        EXPECT_FALSE(Json::FromJson<Row>(text)) << text;
    }
}

TEST(JsonRecord, FloatsReadBackToTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // The text has the fewest digits that still give the same float: 0.1, not 0.100000001.
    // 16777217 is 2^24 + 1, which a float cannot hold, so the value is already 16777216 before it
    // is written.
    const Case cases[] = {
        {0.1f, "0.1"},       {1e-7f, "1e-07"},
        {406.f, "406.0"},    {-0.f, "-0.0"},
        {0.f, "0.0"},        {3.4028235e38f, "3.4028235e+38"},
        {1.4e-45f, "1e-45"}, {16777217.f, "16777216.0"},
        {-2.5f, "-2.5"},     {0.70710677f, "0.70710677"},
    };
    for (const Case& c : cases) {
        Row r{0, "", c.value};
        std::string text = Json::ToJson(r);
        EXPECT_EQ(text, std::string(R"({"id":0,"name":"","power":)") + c.text + "}");
        // 99 appears in no case, so a field that was not read would be noticed.
        Row back{0, "", 99.f};
        ASSERT_TRUE(Json::FromJsonOverwrite(text, back));
        // Compares the bytes, because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&back.power, &c.value, sizeof(float)), 0) << text;
    }
    // No JSON form for these: written as null, so reading keeps the field.
    Row r{0, "", NAN};
    EXPECT_EQ(Json::ToJson(r), R"({"id":0,"name":"","power":null})");
    r.power = -INFINITY;
    EXPECT_EQ(Json::ToJson(r), R"({"id":0,"name":"","power":null})");
}

// Stores a map as two parallel lists. The hooks fill the lists before writing and rebuild the map
// after reading; the counters show how often each ran.
struct Dictionary {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::map<std::string, std::string> target;  // not stored
    int beforeCalls = 0;
    int afterCalls = 0;
    template <class V>
    void Fields(V& v) {
        v("keys", keys);
        v("values", values);
    }
    void OnBeforeSerialize() {
        ++beforeCalls;
        // Without clearing, a second write would append the pairs again.
        keys.clear();
        values.clear();
        for (auto& [k, val] : target) keys.push_back(k), values.push_back(val);
    }
    void OnAfterDeserialize() {
        ++afterCalls;
        target.clear();
        // Stops at the shorter list, so a key without a value is dropped. emplace keeps the first
        // of two equal keys.
        for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i)
            target.emplace(keys[i], values[i]);
    }
};

TEST(JsonRecord, HooksRunAroundWritingAndReading) {
    Dictionary d;
    EXPECT_EQ(Json::ToJson(d), R"({"keys":[],"values":[]})");
    EXPECT_EQ(d.beforeCalls, 1);

    d.target = {{"a", "1"}, {"b", "2"}};
    EXPECT_EQ(Json::ToJson(d), R"({"keys":["a","b"],"values":["1","2"]})");
    EXPECT_EQ(d.keys.size(), 2u);  // ran on the record itself

    // A const record is written through a copy; the original is untouched.
    const Dictionary& cd = d;
    // Emptied so that a write reaching the original would be seen filling it again.
    d.keys.clear();
    EXPECT_EQ(Json::ToJson(cd), R"({"keys":["a","b"],"values":["1","2"]})");
    EXPECT_TRUE(d.keys.empty());
    // Still the two earlier writes; the hook of the third ran on the copy.
    EXPECT_EQ(d.beforeCalls, 2);

    Dictionary back;
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"keys":["a","b","c"],"values":["1","2"]})", back));
    EXPECT_EQ(back.afterCalls, 1);
    // Three keys but two values: "c" has no partner and is left out.
    EXPECT_EQ(back.target, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));

    // A failed read runs no hook.
    EXPECT_FALSE(Json::FromJsonOverwrite("[", back));
    EXPECT_EQ(back.afterCalls, 1);
}

// Puts records with hooks both in a member and in a list, to show that hooks run below the top
// level.
struct Holder {
    Dictionary one;
    std::vector<Dictionary> many;
    template <class V>
    void Fields(V& v) {
        v("one", one);
        v("many", many);
    }
};

TEST(JsonRecord, HooksOfNestedRecordsAndElementsRun) {
    Holder h;
    h.one.target = {{"k", "v"}};
    h.many.resize(2);
    h.many[1].target = {{"x", "y"}};
    const std::string expected =
        R"({"one":{"keys":["k"],"values":["v"]},"many":[{"keys":[],"values":[]},{"keys":["x"],"values":["y"]}]})";
    EXPECT_EQ(Json::ToJson(std::as_const(h)), expected);
    // The const write worked on a copy, so the counter here is still 0; the write that follows
    // runs the hooks on h itself.
    EXPECT_EQ(h.one.beforeCalls, 0);
    EXPECT_EQ(Json::ToJson(h), expected);
    EXPECT_EQ(h.one.beforeCalls, 1);
    EXPECT_EQ(h.many[1].beforeCalls, 1);

    Holder back;
    ASSERT_TRUE(Json::FromJsonOverwrite(expected, back));
    EXPECT_EQ(back.one.target.at("k"), "v");
    ASSERT_EQ(back.many.size(), 2u);
    EXPECT_EQ(back.many[1].target.at("x"), "y");
    // The hook runs once per element, even for one whose lists are empty.
    EXPECT_EQ(back.many[0].afterCalls, 1);
}

TEST(JsonRecord, NestedRecordGivenAsObjectOrAsText) {
    // "a" holds the record as an object, "b" as a string that contains its JSON, and "c" as a
    // number, which is neither.
    auto reply =
        JsonValue::Parse(R"({"a":{"id":2,"name":"obj"},"b":"{\"id\":3,\"name\":\"txt\"}","c":4})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(Json::FromValue<Row>(reply->Get("a")), (Row{2, "obj", 1.5f}));
    EXPECT_EQ(Json::FromValue<Row>(reply->Get("b")), (Row{3, "txt", 1.5f}));
    std::string error;
    EXPECT_FALSE(Json::FromValue<Row>(reply->Get("c"), &error));
    EXPECT_FALSE(error.empty());
    // A member that is not there gives no record, rather than one with defaults.
    EXPECT_FALSE(Json::FromValue<Row>(reply->Get("missing")));

    JsonValue asValue = Json::ToValue(Row{1, "r", 2.f});
    EXPECT_EQ(asValue.Dump(), R"({"id":1,"name":"r","power":2.0})");
}

TEST(JsonRecord, InvalidUtf8InAFieldIsWrittenAsReplacementCharacter) {
    // FF never occurs in UTF-8, and C3 needs a continuation byte, which '(' is not. Each becomes
    // one U+FFFD (EF BF BD), and the '(' is kept.
    Row r{0, "ok\xFF\xC3(", 0.f};
    std::string text = Json::ToJson(r);
    EXPECT_EQ(text, "{\"id\":0,\"name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD(\",\"power\":0.0}");
    auto back = Json::FromJson<Row>(text);
    ASSERT_TRUE(back);
    // The replacement is permanent: reading gives the repaired name, not the original bytes.
    EXPECT_EQ(back->name, "ok\xEF\xBF\xBD\xEF\xBF\xBD(");
}

}  // namespace
