/*
 * Checks the arithmetic of a single shot without flying it: launch velocity, flight type, curve,
 * wind, surface friction and the stats that equipment adds. GolfBall::ComputeShot ties these
 * together, taking wind, pull and arrow angle and returning a ShootingInfoSnapshot, while
 * BallAbility holds the tunable numbers behind it. The tests set ability fields directly, or
 * install a catalog and let SetAbility or SetItemStat fill them, and then compare with values
 * worked out by hand. Much of the expected arithmetic rests on the default driver distance of 570.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/core/FieldDefine.h"
#include "game/core/GameSetting.h"
#include "game/core/Golfer.h"
#include "game/core/MapDetaile.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"
#include "tests/game/core/ShotTestWorld.h"

using namespace ShotTest;
using Engine::Vector3;

namespace {

// The members initialise in the order written: the ball is spawned in device, and ability refers
// to a part of that ball. Reordering them would use device or ball before it exists.
struct Formula : ::testing::Test {
    ShotWorld device;
    GolfBall* ball = device.SpawnBall({0, 0.2f, 0});
    BallAbility& ability = *ball->Ability();
};

TEST_F(Formula, LaunchVelocityAndAimDistance) {
    // Stops the test at once under another gravity, because the vertical speeds expected below
    // hold for this value.
    ASSERT_FLOAT_EQ(Engine::Physics::gravity().y, -9.81f);
    struct Case {
        const char* name;
        float power;
        float arrow;
        Vector3 velocity;
        float aim;
    };
    // Forward speed is the aim distance divided by 3.5, so 570 gives 162.857. The perfect bonus
    // adds to the pull and does not multiply it: 570 * (1.2 + 0.05) = 712.5, where 570 * 1.2 *
    // 1.05 would give 718.2. The vertical speed is the same at any of these pulls.
    const Case cases[] = {
        {"power 1, off the perfect window", 1.f, 10.f, {0, 27.168f, 162.857f}, 570.f},
        {"perfect at 1.2 with the 5 % bonus", 1.2f, 0.f, {0, 27.168f, 712.5f / 3.5f}, 712.5f},
        {"weakest pull", 0.5f, -10.f, {0, 27.168f, 285.f / 3.5f}, 285.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShootingInfoSnapshot info = ball->ComputeShot({0, 0, 0}, {0, 0, c.power}, c.arrow);
        EXPECT_NEAR(info.velocityX, c.velocity.x, 1e-3f);
        EXPECT_NEAR(info.velocityY, c.velocity.y, 1e-3f);
        EXPECT_NEAR(info.velocityZ, c.velocity.z, 1e-3f);
        // The aim distance takes the perfect flag that ComputeShot just found, so the shown aim
        // and the launch agree about the bonus.
        EXPECT_FLOAT_EQ(ability.GetShootingDistance({0, 0, c.power}, info.isPerfect), c.aim);
    }
}

TEST_F(Formula, SidewaysPullShiftsTheLaunchAndTheBallsFacingAimsIt) {
    // A ball turned a quarter right aims along +x; the pull term shifts x.
    GolfBall* turned = device.SpawnBall({10, 0.2f, 0}, 90);
    ShootingInfoSnapshot info = turned->ComputeShot({0, 0, 0}, {7, 0, 1}, 10);
    // The sideways 7 is taken off world x, although the ball now faces along it, giving 563 / 3.5.
    // If the pull turned with the ball, it would show up in z, which stays 0.
    EXPECT_NEAR(info.velocityX, (570.f - 7.f) / 3.5f, 1e-2f);
    EXPECT_NEAR(info.velocityZ, 0.f, 1e-3f);
}

TEST_F(Formula, PerfectBonusOnlyWhereTheMapAllowsItems) {
    MapDetaile noItems;
    noItems.IsUsableItem = false;
    noItems.driverDistance = 450;
    GameSetting::Instance()->SetMapDetaileRecord(&noItems);
    // The flag says perfect, but the map bars items, so the result is 570 * 1.2 = 684 with no 0.05
    // added. The map's 450 does not count yet; it is taken over by SetItemStat below.
    EXPECT_FLOAT_EQ(ability.GetShootingDistance({0, 0, 1.2f}, true), 684.f);
    ability.SetItemStat(nullptr);
    EXPECT_FLOAT_EQ(ability.DriverDistance(), 450.f);  // the map's distance
    // The setting was given the address of a local, so it is cleared while noItems still lives.
    // The checks above are EXPECT and not ASSERT, so a failure there still reaches this line.
    GameSetting::Instance()->SetMapDetaileRecord(nullptr);
}

TEST_F(Formula, FlightTypeAndPerfectFlagAtTheBoundaries) {
    struct Case {
        float a, A;
        EBallFlightType type;
        bool perfect;
        float y;
    };
    using T = EBallFlightType;
    // The value y starts as half of a + A. Pull makes it positive and Push negative, while Hook
    // and Slice leave it alone: a = 0, A = -21 gives -10.5, which Pull turns into 10.5, but at
    // -21.01 it is a Hook and stays -10.505. Both limits are strict: exactly 21 is not yet a Hook
    // or Slice, and exactly 4 is no longer perfect.
    const Case cases[] = {
        {0, -21.01f, T::Hook, false, -10.505f},
        {0, 21.01f, T::Slice, false, 10.505f},
        {0, -21.f, T::Pull, false, 10.5f},
        {0, 21.f, T::Pull, false, 10.5f},
        {-1, -21.f, T::Draw, false, -11.f},
        {1, 21.f, T::Fade, false, 11.f},
        {1, -10.f, T::Push, false, -4.5f},
        {-1, 10.f, T::Pull, false, 4.5f},
        {0, -4.f, T::Pull, false, 2.f},
        {0, 4.f, T::Pull, false, 2.f},
        {-2, -3.99f, T::Strait, true, -2.995f},
        {3, 3.99f, T::Strait, true, 3.495f},
        {2, -1.f, T::Strait, true, -0.5f},  // a Push inside the window keeps y = -|y|
        {0, 0, T::Strait, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "a=" << c.a << " A=" << c.A);
        GolfBall::FlightResult r = ball->GetFlightTypeByForce(c.a, c.A);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.perfect, c.perfect);
        EXPECT_NEAR(r.y, c.y, 1e-4f);
    }
}

TEST_F(Formula, CurvePowerAndItsLimits) {
    struct Case {
        float a, A;
        float curve;
    };
    // The base curve is c = 0.008 * y, held within 0.18 either way. A perfect shot with a big pull
    // bends to the side of a: for a = -3, A = 0 the half sum -1.5 is folded to 1.5, c is 0.012,
    // and the result is -2c = -0.024.
    const Case cases[] = {
        {1.49f, 3.9f, 0},  // perfect with a small pull: no curve
        {-1.49f, -3.9f, 0},
        {-3, -1, -0.008f * 2},            // perfect, big pull left, c < 0: kept
        {-3, 0, -2 * 0.008f * 1.5f},      // perfect, big pull left, c >= 0: -2c
        {-3, 3, 0.f},                     // y = 0: no curve either side
        {-3, 3.5f, -2 * 0.008f * 0.25f},  // y > 0 with a < 0 flips to -2c
        {3, 0, 2 * 0.008f * 1.5f},        // a >= 0: |2c|
        {3, -3.5f, 2 * 0.008f * 0.25f},   // |2c| even for y < 0
        {0, 10, 0.008f * 5},              // a normal pull
        {0, 45, 0.18f},                   // clamped
        {0, -45, -0.18f},
        {-60, -45, -0.18f},        // a Draw's y stays negative: clamped below
        {60, -45, 0.008f * 7.5f},  // a Hook's y is not folded to either side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "a=" << c.a << " A=" << c.A);
        GolfBall::FlightResult r = ball->GetFlightTypeByForce(c.a, c.A);
        // The y passed in is the one already signed by the flight type, so the type has to be
        // worked out first; a raw half sum would bend some shots the other way.
        float curve = ball->GetCurvePower(c.a, r.y, c.A);
        EXPECT_NEAR(curve, c.curve, 1e-5f);
        EXPECT_LE(std::fabs(curve), 0.18f);
    }
}

TEST_F(Formula, WindTermsAndResistance) {
    struct Case {
        const char* name;
        Vector3 wind;
        float resist;  // the ball's resistance percent
        float itemResist;
        float sideways, headOrTail;
    };
    // Power y times direction gives the terms, scaled by 0.0035 sideways and 0.1 along the shot.
    // The two resistance percentages add up and are not capped: 100 + 50 leaves 4 * (1 - 1.5) =
    // -2, so the wind changes side. A sum below zero counts as none, and a tail wind ignores
    // resistance altogether.
    const Case cases[] = {
        {"right, no resistance", {1, 5, 0}, 0, 0, 5 * 0.0035f, 0},
        {"left with 1 %", {-1, 5, 0}, 1, 0, -(5 - 0.05f) * 0.0035f, 0},
        {"tail wind is never reduced", {0, 4, 1}, 50, 50, 0, 0.4f},
        {"head wind with 1 %", {0, 4, -1}, 1, 0, 0, -(4 - 0.04f) * 0.1f},
        {"100 % resistance stops the head wind", {1, 4, -1}, 60, 40, 0, 0},
        {"beyond 100 % it turns round", {1, 4, -1}, 100, 50, -2 * 0.0035f, 0.2f},
        {"negative resistance is not a bonus", {1, 4, 0}, -50, 0, 4 * 0.0035f, 0},
        {"no wind", {0, 0, 0}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ability.ballWindResistPercent = c.resist;
        ability.itemWindResistPercent = c.itemResist;
        Vector3 w = ability.GetWindPower(c.wind);
        EXPECT_NEAR(w.x, c.sideways, 1e-6f);
        EXPECT_FLOAT_EQ(w.y, c.wind.y);
        EXPECT_NEAR(w.z, c.headOrTail, 1e-6f);
        // The launch record must carry the same two terms, so that a device replaying the record
        // needs no wind or resistance of its own.
        ShootingInfoSnapshot info = ball->ComputeShot(c.wind, {0, 0, 1}, 10);
        EXPECT_NEAR(info.forceX, c.sideways, 1e-6f);
        EXPECT_NEAR(info.forceZ, c.headOrTail, 1e-6f);
    }
}

TEST_F(Formula, FrictionBySurfaceAndBackspin) {
    ability.backspinPercent = 80;
    ability.bunkerIgnorePercent = 50;
    struct Case {
        int layer;
        float factor;
        bool setsBackspin;
    };
    // Layers 0 and 7 have no entry of their own and get 0.05, which is not the same as the real 0
    // of ASPHALT. In the bunker the ignore percentage halves the 2 but leaves the added 0.1
    // untouched.
    const Case cases[] = {
        {FieldDefine::WATER, 3, false},
        {FieldDefine::FAIRWAY, 0.5f, true},
        {FieldDefine::ROUGH, 0.6f, true},
        {FieldDefine::ROAD, 0.2f, false},
        {FieldDefine::ROCK, 0.2f, false},
        {FieldDefine::BUNKER, 2 * 0.5f + 0.1f, false},
        {FieldDefine::GRASS, 1.5f, false},
        {FieldDefine::LEAF, 2, false},
        {FieldDefine::ASPHALT, 0, false},
        {FieldDefine::FAIRWAY2, 1.5f, true},
        {0, 0.05f, false},
        {7, 0.05f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        // Asking for the factor also writes backspinValue on some surfaces, so it is reset here;
        // otherwise a value left by FAIRWAY would show up at ROAD.
        ability.backspinValue = 0;
        EXPECT_FLOAT_EQ(ability.GetPrictionFactor(c.layer), c.factor);
        EXPECT_FLOAT_EQ(ability.backspinValue, c.setsBackspin ? 80.f : 0.f);
    }
}

TEST_F(Formula, BallItemStatsReplaceTheDefaults) {
    auto catalog = std::make_unique<StatCatalog>();
    catalog->stats[{"ball_spin", "BACKSPIN"}] = 30;
    catalog->stats[{"ball_spin", "WIND"}] = 12;
    catalog->stats[{"ball_spin", "DISTANCE"}] = 5;
    catalog->stats[{"ball_spin", "BUNKERIGNORE"}] = 40;
    catalog->stats[{"ball_spin", "CONCENTRATION"}] = 9;  // the controller's
    // Ownership of the catalog passes to the world, and this has to come before SetAbility, which
    // looks the stats up.
    MatchCatalog::Install(device.world, std::move(catalog));

    ability.SetAbility("ball_spin");
    // Backspin is stored as 100 plus the stat, the other stats as they are. A ball with no stats
    // gets 0 and not 100, as the last checks show.
    EXPECT_FLOAT_EQ(ability.backspinPercent, 130.f);
    EXPECT_FLOAT_EQ(ability.ballWindResistPercent, 12.f);
    EXPECT_FLOAT_EQ(ability.ballDistanceBonusPercent, 5.f);
    EXPECT_FLOAT_EQ(ability.bunkerIgnorePercent, 40.f);
    EXPECT_FLOAT_EQ(ability.GetShootingDistance({0, 0, 1}, false), 570.f * 1.05f);

    ability.SetAbility("plain");  // no stats: everything back to 0
    EXPECT_FLOAT_EQ(ability.backspinPercent, 0.f);
    EXPECT_FLOAT_EQ(ability.ballWindResistPercent, 0.f);
}

// Driver distances by upgrade level, as the catalog holds them.
struct UpgradeCatalog : MatchInventory {
    float GetItemUpgradeLevelDistance(const std::string& id, int level) const override {
        // Level 3 of the driver gives 530. Other ids give 0, so asking with the wrong item would
        // be seen in the sum.
        return id == "driver_a" ? 500.f + 10.f * level : 0.f;
    }
};

TEST_F(Formula, EquippedItemsSetTheDriverDistanceAndWindResistance) {
    auto catalog = std::make_unique<StatCatalog>();
    catalog->stats[{"tee_long", "DISTANCE"}] = 7;
    catalog->stats[{"driver_a", "WIND"}] = 3;
    catalog->stats[{"caddie", "WIND"}] = 2;
    catalog->stats[{"caddie", "DISTANCE"}] = 4;
    MatchCatalog::Install(device.world, std::move(catalog));
    MatchInventory::Install(device.world, std::make_unique<UpgradeCatalog>());

    auto* golfer = device.world.CreateGameObject("golfer")->AddComponent<Vantor::Golfer>();
    // The upgrade level travels as text between the driver and the tee, so two swapped arguments
    // would still compile.
    golfer->SetHasItemInfo("caddie", "driver_a", "3", "tee_long");
    ability.SetItemStat(golfer);
    // The level comes from the golfer's own record (the opponent's golfer
    // carries the opponent's level).
    EXPECT_FLOAT_EQ(ability.driverDistance, 530.f + 7.f);
    // Wind resistance sums over the equipment, here 3 from the driver and 2 from the caddie.
    // Distance does not: the tee's 7 is added to the driver's 530, while the caddie's 4 is kept
    // apart as a percentage.
    EXPECT_FLOAT_EQ(ability.itemWindResistPercent, 5.f);
    EXPECT_FLOAT_EQ(ability.avatarDistancePercent, 4.f);
}

}  // namespace
