#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/core/FieldDefine.h"
#include "game/core/GolfBallTemplate.h"
#include "tests/common/MatchFixture.h"

using namespace MatchFixture;

namespace {

// The fixture's course with ground under it: fairway along +z, rough beside.
void BuildCourseWithGround(World& w) {
    BuildCourse(w);
    auto ground = [&](const char* name, int layer, Vector3 center, Vector3 size) {
        GameObject* g = w.CreateGameObject(name);
        g->layer = layer;
        g->transform().SetPosition(center);
        g->AddComponent<BoxCollider>()->SetSize(size);
    };
    ground("TeeGround", FieldDefine::GRASS, {0, -0.5f, -5}, {30, 1, 50});
    ground("Fairway", FieldDefine::FAIRWAY, {0, -0.5f, 320}, {40, 1, 600});
    ground("RoughLeft", FieldDefine::ROUGH, {-60, -0.5f, 320}, {80, 1, 700});
    ground("RoughRight", FieldDefine::ROUGH, {60, -0.5f, 320}, {80, 1, 700});
}

// A 1-vs-1 game on two devices whose balls fly for real.
struct ShotMatch : ::testing::Test, DevicePair {
    ShotMatch() : DevicePair(BuildCourseWithGround) {}

    void SetUp() override {
        for (Device* d : {&host, &client}) {
            World::Scope s(d->world);
            GolfBallTemplate::Setup(*d->ballTemplate);
        }
        ASSERT_TRUE(Join());
    }
    static bool Ready(Device& d) {
        GameManager* gm = d.Manager();
        return gm && gm->GameState() == EGameState::Ready && gm->CurrentGolfer() &&
               gm->CurrentBall();
    }
};

TEST_F(ShotMatch, BothDevicesFlyTheShotToTheSameRestAndTheHostMeasuresIt) {
    ASSERT_TRUE(StepUntil([&] { return Ready(host) && Ready(client); }));
    // The device whose golfer plays the turn pulls and releases.
    Device* shooter = nullptr;
    for (Device* d : {&host, &client}) {
        World::Scope s(d->world);
        if (d->Manager()->CurrentGolfer()->hasAuthority()) shooter = d;
    }
    ASSERT_NE(shooter, nullptr);
    Device& watcher = shooter == &host ? client : host;
    GolfBall* shot = nullptr;
    GolfBall* copy = nullptr;
    {
        World::Scope s(shooter->world);
        Golfer* g = shooter->Manager()->CurrentGolfer();
        shot = g->Ball.Get();
        g->InputEvent()->pullingPower = {1.2f, 0, 1.f};
        g->InputEvent()->arrowAngle = 6.f;
        g->StartShooting();
        ASSERT_TRUE(shot->IsShooting());
    }
    {
        World::Scope s(watcher.world);
        copy = watcher.Manager()->CurrentBall();
    }
    ASSERT_TRUE(StepUntil([&] { return copy->IsShooting() || copy->HasStopped(); }));
    EXPECT_EQ(copy->LastShot(), shot->LastShot());

    ASSERT_TRUE(StepUntil([&] { return shot->HasStopped() && copy->HasStopped(); }));
    EXPECT_EQ(shot->Position(), copy->Position());
    EXPECT_EQ(shot->FieldType(), copy->FieldType());
    const float x = shot->Position().x, z = shot->Position().z;
    EXPECT_GT(z, 300.f);
    EXPECT_LT(z, 600.f);
    EXPECT_NE(x, 0.f);

    // The host's copy decides the distance, and both devices record it.
    ASSERT_TRUE(StepUntil([&] {
        World::Scope s(watcher.world);
        for (Golfer* g : watcher.Manager()->GolferList())
            if (g->TurnInfo().totalDistance > 0) return true;
        return false;
    }));
    auto total = [](Device& d) {
        World::Scope s(d.world);
        float sum = 0;
        for (Golfer* g : d.Manager()->GolferList()) sum += g->TurnInfo().totalDistance;
        return sum;
    };
    EXPECT_FLOAT_EQ(total(host), total(client));
    EXPECT_GT(total(host), 250.f);
}

}  // namespace
