/*
 * Pins down the small shared helpers that other game code leans on: JSON wrappers, weighted and
 * percentage draws, number parsing and rounding, an object pool and a picture lookup. The tests
 * are independent of one another and mostly run tables of inputs through one function, with the
 * edge cases (empty input, zero weights, ties, bad text) in the same table as the plain ones.
 * Where a helper draws random numbers or creates objects, the test first builds a World and keeps
 * a World::Scope open around the calls, since those calls take no world argument.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/World.h"
#include "game/core/FMath.h"
#include "game/core/ItemImagesData.h"
#include "game/core/JsonHelper.h"
#include "game/core/ObjectPool.h"
#include "game/core/Serialization.h"

using namespace Engine;

TEST(Serialization, WritesParallelListsAndReadsBackTheSharedPairs) {
    Serialization<std::string, std::string> empty(std::map<std::string, std::string>{});
    EXPECT_EQ(Json::ToJson(empty), R"({"keys":[],"values":[]})");

    Serialization<std::string, std::string> sync({{"round", "2"}, {"wind", "1,0,3"}});
    Serialization<std::string, std::string> back;
    ASSERT_TRUE(Json::FromJsonOverwrite(Json::ToJson(sync), back));
    EXPECT_EQ(back.ToDictionary(), sync.ToDictionary());

    // Lists of different length pair up to the end of the shorter one: "c" has no value and is
    // dropped, and the read still succeeds.
    Serialization<std::string, std::string> uneven;
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"keys":["a","b","c"],"values":["1","2"]})", uneven));
    EXPECT_EQ(uneven.ToDictionary(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));

    // When a key comes twice, the first value is kept and the later one ignored.
    Serialization<std::string, std::string> repeated;
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"keys":["a","a"],"values":["1","2"]})", repeated));
    EXPECT_EQ(repeated.ToDictionary().at("a"), "1");
}

TEST(Serialization, ListFormHoldsTarget) {
    Serialization<int> list(std::vector<int>{3, 1, 2});
    EXPECT_EQ(Json::ToJson(list), R"({"target":[3,1,2]})");
}

namespace {
struct Row {
    int id = 0;
    std::string name;
    // One visitor template names the fields for both writing and reading, so the strings here are
    // the JSON keys and a rename breaks stored text.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
    }
};
}  // namespace

TEST(JsonHelper, WrapsArraysInItems) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<Row>{}), R"({"items":[]})");
    EXPECT_TRUE(JsonHelper::FromJson<Row>(R"({"items":[]})").empty());

    std::vector<Row> rows{{1, "Driver"}, {2, "Ball"}};
    std::string text = JsonHelper::ToJson(rows, true);
    EXPECT_NE(text.find('\n'), std::string::npos);
    auto back = JsonHelper::FromJson<Row>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "Ball");
    // Text that does not parse gives the same empty vector as an empty list, so a caller cannot
    // tell the two apart from the result.
    EXPECT_TRUE(JsonHelper::FromJson<Row>("not json").empty());
}

TEST(FMath, WeightedPick) {
    struct Case {
        std::vector<float> weights;
        float r;
        int expected;
    };
    // The pick scales r by the sum of weights and takes the first entry whose running sum lies
    // above it. For {1, 0, 3} and r = 0.25 the mark is 1; the running sums are 1, 1, 4, so it
    // lands on index 2 and the zero weight is skipped. A mark that no sum exceeds (r = 1, or all
    // weights zero) falls to the last index, and an empty list gives -1.
    const Case cases[] = {
        {{}, 0.5f, -1},      {{0, 0, 0}, 0.3f, 2}, {{1, 0, 3}, 0.f, 0},     {{1, 0, 3}, 0.25f, 2},
        {{1, 0, 3}, 1.f, 2}, {{1, 1}, 0.5f, 1},    {{2, 2, 2}, 0.3333f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FMath::PickIndex(c.weights, c.r), c.expected);

    World world({.seed = 99});
    World::Scope scope(world);
    for (int i = 0; i < 2000; ++i) ASSERT_NE(FMath::GetRandomIndex({1, 0, 3}), 1);
}

TEST(FMath, ChanceTest) {
    EXPECT_FALSE(FMath::ChanceHolds(100, 0, 0.f));
    EXPECT_TRUE(FMath::ChanceHolds(100, 100, 0.999f));
    // The roll has to lie strictly below the chance, so a roll of exactly 1 fails even at 100 of
    // 100, just as a roll of 0 fails at 0.
    EXPECT_FALSE(FMath::ChanceHolds(100, 100, 1.f));
    World world({.seed = 3});
    World::Scope scope(world);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += FMath::GetRandomStatus(100, 30);
    // With 10000 draws at 0.3 the standard deviation is about 0.0046, so a band of 0.03 leaves
    // wide room for another seed or generator.
    EXPECT_NEAR(hits / 10000.0, 0.3, 0.03);
}

TEST(FMath, StringToVector3) {
    struct Case {
        const char* text;
        Vector3 expected;
    };
    // Brackets are optional and a fourth number is ignored. Too few parts or parts that are not
    // numbers give the zero vector, which looks the same as a genuine "0,0,0".
    const Case cases[] = {
        {"(1.5, 0, -2)", {1.5f, 0, -2}},
        {"1.5,0,-2", {1.5f, 0, -2}},
        {"(1,2,3,4)", {1, 2, 3}},
        {"1,2", {0, 0, 0}},
        {"a,b,c", {0, 0, 0}},
        {"", {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(FMath::StringToVector3(c.text), c.expected) << c.text;
}

TEST(FMath, PercentsFollowFloatingPointDivision) {
    EXPECT_DOUBLE_EQ(FMath::GetPercent(25, 200), 12.5);
    // A zero total must reach the caller as infinity or NaN; integer division here would be
    // undefined instead.
    EXPECT_TRUE(std::isinf(FMath::GetPercent(1, 0)));
    EXPECT_TRUE(std::isnan(FMath::GetPercent(0, 0)));
    EXPECT_FLOAT_EQ(FMath::GetTotalValueOfPercent(25, 50), 200);
    EXPECT_DOUBLE_EQ(FMath::GetValueByPercent(30, 250), 75);
}

TEST(FMath, RoundingGoesHalfToEven) {
    struct Case {
        float value;
        int digits;
        float expected;
    };
    // Ties go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. A digits value of 3 leaves
    // two decimals for 3.14159, while 1 and 0 both give a whole number for 7.4.
    const Case rounds[] = {{3.14159f, 3, 3.14f}, {2.5f, 1, 2.f}, {3.5f, 1, 4.f},
                           {7.4f, 0, 7.f},       {7.4f, 1, 7.f}, {-2.5f, 1, -2.f}};
    for (const auto& c : rounds) EXPECT_FLOAT_EQ(FMath::Round(c.value, c.digits), c.expected);

    struct StepCase {
        float value;
        float step;
        float expected;
    };
    // The step is a multiplier, not a step width: 12.345 * 10 = 123.45 rounds to 123 and is
    // divided back to 12.3. The tie at 2.5 goes down to 0.2, and 0.35f * 10 is 3.5 in float, which
    // goes up to 0.4.
    const StepCase steps[] = {{12.345f, 10, 12.3f},
                              {0.25f, 10, 0.2f},
                              {-0.25f, 10, -0.2f},
                              {0.35f, 10, 0.4f},
                              {1.f, 10, 1.f}};
    for (const auto& c : steps) EXPECT_FLOAT_EQ(FMath::RoundToDecimal(c.value, c.step), c.expected);
}

namespace {
struct Shell : Cloneable<Shell> {};
}  // namespace

TEST(ObjectPool, HandsOutInactiveCopiesInOrder) {
    World world;
    World::Scope scope(world);
    GameObject* tmpl = world.CreateGameObject("Shell");
    tmpl->AddComponent<Shell>();
    auto* pool = world.CreateGameObject("pool")->AddComponent<ObjectPool<Shell>>(
        *tmpl, 2, Vector3{0, 1, 0}, Quaternion::identity());
    ASSERT_EQ(pool->objNum, 2);
    Shell* a = pool->Object();
    Shell* b = pool->Object();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The pool does not grow: once both copies are out, the caller gets null and has to cope with
    // it.
    EXPECT_EQ(pool->Object(), nullptr);
    // Switching a copy off is what returns it, so slot 0 is the next one handed out.
    pool->SetDisableAt(0);
    EXPECT_EQ(pool->Object(), a);

    // Two copies mean valid indices 0 and 1. Asking about 2 and enabling -1 log one message
    // apiece, hence the count of 2, and capture has to start before them.
    world.log.StartCapture();
    EXPECT_TRUE(pool->IsOutRange(2));
    pool->SetEnableAt(-1);
    EXPECT_EQ(world.log.Count("[ObjectPool] Out range index"), 2u);
    pool->Reset();
    EXPECT_FALSE(a->gameObject().activeSelf());
}

// A ball picture name the course's pictures lack shows the first (the default
// ball's), as does an empty name; a course without pictures passes names on.
TEST(ItemImagesData, AnUnknownBallPictureFallsBackToTheFirst) {
    Vantor::ItemImagesData pictures;
    // The leading empty name is passed over, so the fallback is "GolfBall" at index 1. Matching is
    // case-sensitive: "focus" misses "FOCUS" and falls back, and so the result for "GOLFBALL"
    // needs no case folding either.
    pictures.ballImageSprites = {"", "GolfBall", "SNIPER", "FOCUS"};
    struct Case {
        const char* name;
        const char* picture;
    };
    for (const Case& c : {Case{"FOCUS", "FOCUS"}, Case{"GOLFBALL", "GolfBall"},
                          Case{"", "GolfBall"}, Case{"focus", "GolfBall"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictures.GetBallImage(c.name), c.picture);
    }
    EXPECT_EQ(Vantor::ItemImagesData{}.GetBallImage("GOLFBALL"), "GOLFBALL");
}
