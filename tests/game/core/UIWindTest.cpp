/*
 * Tests how the wind is drawn from a map's limits and how the HUD shows it. A wind is a vector
 * whose x and z give the direction as -1, 0 or 1 and whose y is the power. WindScene sets up the
 * arrow, the label and the wind component; Map then makes a one-map setting current and has the
 * component read its limits through SetupAttribute, which must come before drawing if the map's
 * limits are to apply. The random tests rely on fixed world seeds, so they draw the same winds on
 * every run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Text.h"
#include "game/core/GameSetting.h"
#include "game/core/UIWind.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Engine;
using Type = UIWind::EDirectionType;

namespace {

// A HUD with the wind arrow and label, and a current map with the given limits.
struct WindScene : CoreTestWorld {
    explicit WindScene(uint32_t seed = 7) : CoreTestWorld(Options(seed)) {
        GameObject* arrow = world.CreateGameObject("Arrow");
        arrow->tag = "WindArrow";
        label = world.CreateGameObject("Label")->AddComponent<Text>();
        wind = world.CreateGameObject("HUD")->AddComponent<UIWind>();
        wind->windText = label;
        world.Step(0.02f);  // the first frame finds the arrow
    }
    static World::Options Options(uint32_t seed) {
        World::Options o;
        o.seed = seed;
        return o;
    }
    // Replaces the whole map list with one map, makes it current and loads its limits into the
    // component. A failed ASSERT in here ends only this helper, not the calling test, though the
    // test is still marked as failed.
    void Map(int minPower, int maxPower, UsableWindDirection dirs) {
        auto* s = SingletonComponent<Vantor::GameSetting>::Instance();
        s->mapInfoList.assign(1, MapDetaile{});
        s->mapInfoList[0].mapName = "Test";
        s->mapInfoList[0].minWindPower = minPower;
        s->mapInfoList[0].maxWindPower = maxPower;
        s->mapInfoList[0].usableWindDirect = dirs;
        s->SetMapDetaile("Test", EGameType::Multiplay);
        ASSERT_TRUE(wind->SetupAttribute());
    }
    UIWind* wind = nullptr;
    Text* label = nullptr;
};

// Flags for exactly the given directions. All eight are cleared first because a default
// UsableWindDirection allows every direction.
UsableWindDirection Only(std::initializer_list<Type> types) {
    UsableWindDirection d{false, false, false, false, false, false, false, false};
    for (Type t : types) switch (t) {
            case Type::Up:
                d.Up = true;
                break;
            case Type::Down:
                d.Down = true;
                break;
            case Type::Left:
                d.Left = true;
                break;
            case Type::LeftUp:
                d.LeftUp = true;
                break;
            case Type::LeftDown:
                d.LeftDown = true;
                break;
            case Type::Right:
                d.Right = true;
                break;
            case Type::RightUp:
                d.RightUp = true;
                break;
            case Type::RightDown:
                d.RightDown = true;
                break;
            default:
                break;
        }
    return d;
}

}  // namespace

TEST(UIWind, PowersAreDrawnInTheMapsRangeInclusive) {
    WindScene s;
    s.Map(2, 4, UsableWindDirection{});
    EXPECT_EQ(s.wind->minPower, 2);
    // The upper limit is kept exclusive: the map's 4 becomes 5, and draws reach 4.
    EXPECT_EQ(s.wind->maxPower, 5);
    std::set<int> seen;
    // 300 draws for three possible powers leave practically no chance that one of them is missing.
    for (int i = 0; i < 300; ++i) seen.insert(static_cast<int>(s.wind->CreateWindDirection().y));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));

    s.wind->powerUnit = 2;  // limits counted in steps of two
    ASSERT_TRUE(s.wind->SetupAttribute());
    // The limits are divided by the unit before the one is added: 2 / 2 = 1, and 4 / 2 + 1 = 3.
    EXPECT_EQ(s.wind->minPower, 1);
    EXPECT_EQ(s.wind->maxPower, 3);
}

TEST(UIWind, WithoutSetUpOrMapTheEditorLimitsStay) {
    WindScene s;
    // With no current map the set-up reports failure and leaves the limits alone, so the draws
    // below run from 5 to 24.
    EXPECT_FALSE(s.wind->SetupAttribute());
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(static_cast<int>(s.wind->CreateWindDirection().y));
    EXPECT_EQ(*seen.begin(), 5);
    EXPECT_EQ(*seen.rbegin(), 24);
}

TEST(UIWind, OnlyAllowedDirectionsAreDrawnAndTheLeftRightPartAlwaysChanges) {
    struct Case {
        const char* what;
        UsableWindDirection dirs;
        bool allowRepeatX;  // the fallback may repeat it
    };
    // In the first two cases x can't change from draw to draw: up and down always have x 0, and
    // the right side always has x 1. A rule against repeats can't be met there, so the draw falls
    // back to a repeat.
    const Case cases[] = {
        {"up and down only", Only({Type::Up, Type::Down}), true},
        {"the right side only", Only({Type::Right, Type::RightUp, Type::RightDown}), true},
        {"every direction", UsableWindDirection{}, false},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            WindScene s(seed);
            s.Map(1, 10, c.dirs);
            // Starting at -1 makes the first draw count as following a left wind, which the check
            // at i == 0 spells out.
            float prevX = -1;
            for (int i = 0; i < 200; ++i) {
                Vector3 w = s.wind->CreateWindDirection();
                Type t = UIWind::GetType(w);
                ASSERT_NE(t, Type::None) << c.what;
                // Turns the drawn type into a set with one flag, so that it can be matched field
                // by field against the allowed set.
                UsableWindDirection single = Only({t});
                bool allowed =
                    (single.Up && c.dirs.Up) || (single.Down && c.dirs.Down) ||
                    (single.Left && c.dirs.Left) || (single.LeftUp && c.dirs.LeftUp) ||
                    (single.LeftDown && c.dirs.LeftDown) || (single.Right && c.dirs.Right) ||
                    (single.RightUp && c.dirs.RightUp) || (single.RightDown && c.dirs.RightDown);
                EXPECT_TRUE(allowed) << c.what << " drew type " << static_cast<int>(t);
                if (!c.allowRepeatX) {
                    EXPECT_NE(w.x, prevX) << c.what << " at " << i;
                }
                if (i == 0 && !c.allowRepeatX) {
                    EXPECT_NE(w.x, -1.f) << "a left wind first";
                }
                // The component remembers the x it drew last, which is what it compares the next
                // draw with.
                EXPECT_EQ(s.wind->prevWindDirX, w.x);
                prevX = w.x;
            }
        }
    }
}

TEST(UIWind, TheTypeOfEachDirection) {
    struct Case {
        Vector3 d;
        Type t;
    };
    // The power in y plays no part in the type. The last three cases give None: no direction at
    // all, an x beyond 1, and an x that is not a whole step.
    for (Case c :
         {Case{{-1, 5, 1}, Type::LeftUp}, Case{{0, 5, 1}, Type::Up}, Case{{1, 5, 1}, Type::RightUp},
          Case{{-1, 5, 0}, Type::Left}, Case{{1, 5, 0}, Type::Right},
          Case{{-1, 5, -1}, Type::LeftDown}, Case{{0, 5, -1}, Type::Down},
          Case{{1, 5, -1}, Type::RightDown}, Case{{0, 5, 0}, Type::None},
          Case{{2, 5, 0}, Type::None}, Case{{0.5f, 5, 1}, Type::None}})
        EXPECT_EQ(UIWind::GetType(c.d), c.t) << c.d.x << "," << c.d.z;
}

TEST(UIWind, ShowingAWindTurnsTheArrowAndWritesThePower) {
    WindScene s;
    GameObject* arrow = s.wind->windArrow.Get();
    ASSERT_NE(arrow, nullptr);
    // Right and down, with power 12.
    s.wind->SetUIWind({1, 12, -1});
    EXPECT_EQ(s.label->text, "12 %");
    Quaternion want = Quaternion::Euler(30, 0, -125);
    // Compared by the angle between the rotations, because a quaternion and its negative stand for
    // the same rotation.
    EXPECT_NEAR(Quaternion::Angle(arrow->transform().localRotation(), want), 0.f, 0.1f);

    s.wind->SetUIWind({0, 0, 1});  // no power: both hidden
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(s.label->gameObject().activeSelf());
    s.wind->SetUIWind({-1, 3, 0});
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_TRUE(s.label->gameObject().activeSelf());
    EXPECT_EQ(s.wind->WindTextValue(), "3 %");
    // The direction is None here even though the power is 7, so the label still shows the 3 of the
    // call before.
    s.wind->SetUIWind({0, 7, 0});  // no direction: the label keeps its text
    EXPECT_EQ(s.label->text, "3 %");

    // Switches the arrow alone; the label stays visible.
    s.wind->SetActiveArrow(false);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(s.label->gameObject().activeSelf());
}
