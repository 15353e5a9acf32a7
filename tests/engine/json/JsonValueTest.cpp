#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/json/JsonValue.h"

using namespace Engine;

namespace {

TEST(JsonValue, ObjectKeepsInsertionOrderThroughParseAndDump) {
    const char* text = R"({"zeta":1,"alpha":{"y":[3,2,1],"b":null},"mid":"x","a":true})";
    auto v = JsonValue::Parse(text);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Dump(), text);
    std::vector<std::string> keys;
    for (const auto& m : v->Members()) keys.push_back(m.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "a"}));

    JsonValue built;
    built.Set("b", 1);
    built.Set("a", 2);
    built.Set("b", 3);  // replaces in place
    EXPECT_EQ(built.Dump(), R"({"b":3,"a":2})");
    EXPECT_TRUE(built.Remove("b"));
    EXPECT_FALSE(built.Remove("b"));
    EXPECT_EQ(built.Dump(), R"({"a":2})");
}

TEST(JsonValue, RepeatedKeyKeepsFirstPositionAndLastValue) {
    auto small = JsonValue::Parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Dump(), R"({"a":3,"b":2})");

    std::string big = "{";
    for (int i = 0; i < 20; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    big += "\"k3\":\"last\"}";
    auto v = JsonValue::Parse(big);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Size(), 20u);
    EXPECT_EQ(v->Members()[3].first, "k3");
    EXPECT_EQ(v->Get("k3").AsString(), "last");
}

TEST(JsonValue, TolerantReadsAnswerDefaultsForOtherTypes) {
    auto v = JsonValue::Parse(
        R"({"i":42,"f":2.5,"whole":7.0,"s":"5","b":true,"n":null,"big":1e300,"neg":-1,"huge":18446744073709551615})");
    ASSERT_TRUE(v);
    const JsonValue& o = *v;
    EXPECT_EQ(o["i"].AsInt(), 42);
    EXPECT_EQ(o["i"].AsFloat(), 42.f);
    EXPECT_EQ(o["f"].AsInt(-1), -1);  // a fraction is not an integer
    EXPECT_EQ(o["f"].AsDouble(), 2.5);
    EXPECT_EQ(o["whole"].AsInt(), 7);
    EXPECT_EQ(o["s"].AsInt(-1), -1);  // numbers are never taken from strings
    EXPECT_EQ(o["s"].AsString(), "5");
    EXPECT_EQ(o["i"].AsString("def"), "def");
    EXPECT_EQ(o["b"].AsBool(), true);
    EXPECT_EQ(o["i"].AsBool(false), false);
    EXPECT_EQ(o["n"].AsInt(9), 9);
    EXPECT_TRUE(o["n"].IsNull());
    EXPECT_EQ(o["big"].AsInt(3), 3);
    EXPECT_EQ(o["big"].AsFloat(4.f), 4.f);  // beyond the float range
    EXPECT_EQ(o["big"].AsDouble(), 1e300);
    EXPECT_EQ(o["neg"].AsUInt64(5), 5u);
    EXPECT_EQ(o["huge"].AsUInt64(), UINT64_MAX);
    EXPECT_EQ(o["huge"].AsInt64(-2), -2);
    EXPECT_TRUE(o["huge"].IsInteger());
    EXPECT_EQ(o["huge"].Dump(), "18446744073709551615");
    EXPECT_EQ(o["i"].Dump(), "42");

    // Absent keys and indexes read as a shared null.
    EXPECT_TRUE(o["missing"].IsNull());
    EXPECT_EQ(o.Find("missing"), nullptr);
    EXPECT_FALSE(o.Has("missing"));
    EXPECT_TRUE(o["i"]["deeper"].IsNull());
    EXPECT_TRUE(o[size_t{0}].IsNull());
    EXPECT_EQ(o.Get("i").Size(), 0u);
}

TEST(JsonValue, ArraysAndIteration) {
    JsonValue a;
    a.Push(1);
    a.Push("two");
    a.Push(JsonValue::MakeObject()).Set("three", 3.f);
    EXPECT_EQ(a.Size(), 3u);
    EXPECT_EQ(a[1].AsString(), "two");
    EXPECT_TRUE(a[3].IsNull());
    int n = 0;
    for (const JsonValue& e : a) n += e.IsNull() ? 0 : 1;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(a.Dump(), R"([1,"two",{"three":3.0}])");

    // Range-for over a scalar walks nothing.
    JsonValue scalar(5);
    for (const JsonValue& e : scalar) ADD_FAILURE() << e.Dump();
}

TEST(JsonValue, EqualityComparesTypeValueAndOrder) {
    auto p = [](const char* t) { return *JsonValue::Parse(t); };
    EXPECT_EQ(p(R"({"a":[1,2],"b":"x"})"), p(R"({ "a" : [ 1 , 2 ] , "b" : "x" })"));
    EXPECT_NE(p(R"({"a":1,"b":2})"), p(R"({"b":2,"a":1})"));
    EXPECT_NE(p("1"), p("1.0"));
    EXPECT_NE(p("[1]"), p("[1,1]"));
    EXPECT_EQ(JsonValue(0.1f), p("0.1"));
    EXPECT_EQ(JsonValue(0.1f).AsFloat(), 0.1f);
}

TEST(JsonValue, PrettyDump) {
    auto v = JsonValue::Parse(R"({"a":[1,{}],"b":{"c":[]}})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Dump(true),
              "{\n"
              "    \"a\": [\n"
              "        1,\n"
              "        {}\n"
              "    ],\n"
              "    \"b\": {\n"
              "        \"c\": []\n"
              "    }\n"
              "}");
    EXPECT_EQ(*JsonValue::Parse(v->Dump(true)), *v);
}

TEST(JsonValue, StringsEscapeAndReadBack) {
    std::string raw = "q\" b\\ / \b\f\n\r\t \x01\x1f \xC3\xA9 \xF0\x9F\x8F\x8C";
    std::string text = JsonValue(raw).Dump();
    EXPECT_EQ(text, "\"q\\\" b\\\\ / \\b\\f\\n\\r\\t \\u0001\\u001f \xC3\xA9 \xF0\x9F\x8F\x8C\"");
    EXPECT_EQ(JsonValue::Parse(text)->AsString(), raw);
    // A leading byte-order mark is skipped.
    EXPECT_EQ(JsonValue::Parse("\xEF\xBB\xBF[1]")->Size(), 1u);
    EXPECT_EQ(JsonValue::Parse(R"("\u00e9\ud83c\udfcc\u0000")")->AsString(),
              std::string("\xC3\xA9\xF0\x9F\x8F\x8C\0", 7));
}

TEST(JsonValue, NestingIsBoundedAndNeverCrashes) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonValue::Parse(nested(JsonValue::MaxDepth)));
    std::string error;
    EXPECT_FALSE(JsonValue::Parse(nested(JsonValue::MaxDepth + 1), &error));
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    // Far deeper than any stack would take if it recursed.
    EXPECT_FALSE(JsonValue::Parse(std::string(1000000, '[')));
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_FALSE(JsonValue::Parse(objects));
}

TEST(JsonValue, HostileTextIsRefusedWithAReason) {
    const std::string cases[] = {
        "",
        " ",
        "{",
        "{\"a\":",
        "{\"a\":1",
        "[1,2",
        "\"open",
        "tru",
        "nul",
        "[1,]",
        "{\"a\":1,}",
        "{a:1}",
        "// c\n1",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "NaN",
        "Infinity",
        "1e400",
        "[1] [2]",
        "\"tab\there\"",
        "\"\\x41\"",
        "\"\\u12\"",
        "\"\\ud800\"",               // lone surrogate
        "\"\\udc00\\ud800\"",        // reversed pair
        std::string("\"a\0b\"", 5),  // raw NUL inside a string
        std::string("1\0", 2),
        std::string("{}\0{", 4),
        "\"\xFF\"",              // not UTF-8
        "\"\xC0\xAF\"",          // overlong '/'
        "\"\xED\xA0\x80\"",      // encoded surrogate
        "\"\xF4\x90\x80\x80\"",  // past U+10FFFF
        "\"\xE2\x82\"",          // cut-off sequence
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(JsonValue::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Every prefix of a valid document is refused, none crashes.
    std::string doc = R"({"a":[1,-2.5e3,"x\u00e9",true,false,null,{"b":{}}],"c":"\ud83c\udfcc"})";
    ASSERT_TRUE(JsonValue::Parse(doc));
    for (size_t n = 0; n < doc.size(); ++n) EXPECT_FALSE(JsonValue::Parse(doc.substr(0, n))) << n;
}

TEST(JsonValue, NumbersParseToTheirKinds) {
    auto v = JsonValue::Parse("[0,-0,-9223372036854775808,9223372036854775807,1.5,-0.0,1E2]");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)[0].Type(), JsonType::Integer);
    EXPECT_EQ((*v)[2].AsInt64(), INT64_MIN);
    EXPECT_EQ((*v)[3].AsInt64(), INT64_MAX);
    EXPECT_EQ((*v)[4].Type(), JsonType::Floating);
    EXPECT_TRUE(std::signbit((*v)[5].AsDouble()));
    EXPECT_EQ((*v)[6].AsInt(), 100);
    EXPECT_EQ(v->Dump(), "[0,0,-9223372036854775808,9223372036854775807,1.5,-0.0,100.0]");
    // Integers past uint64 read as floating values.
    EXPECT_EQ(JsonValue::Parse("18446744073709551616")->Type(), JsonType::Floating);
}

}  // namespace
