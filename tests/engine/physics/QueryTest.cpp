/*
 * Checks that rays and overlap boxes find the right colliders, honour layer masks and trigger
 * settings, and see changes made by code since the last step. The scenes are laid out so that the
 * expected heights follow from simple sums, and the rays are mostly shot straight down at them.
 * Some tests change transforms between queries without stepping the world, so the query itself
 * must bring the shapes up to date. The last test does the same kind of sums for the box a
 * collider reports around itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using namespace Engine;

namespace {

// A strip of surfaces along +z, water above the middle one, and a plane below all.
struct Strip : PhysicsTestScene {
    // Fairway covers z from 0 to 20 and rough from 20 to 40, both with their top at y = 0. Water
    // covers z from 28 to 32 and y from 0 to 1, and the floor lies at -10.
    GameObject* fairway = Box("Fairway", {0, -0.5f, 10}, {10, 1, 20}, 12);
    GameObject* rough = Box("Rough", {0, -0.5f, 30}, {10, 1, 20}, 13);
    GameObject* water = Box("Water", {0, 0.5f, 30}, {10, 1, 4}, 4, "Untagged", true);
    // There is no helper for planes, so a lambda called on the spot builds the object during
    // member initialisation.
    GameObject* floor = [this] {
        GameObject* g = world.CreateGameObject("Floor");
        g->layer = 22;
        g->transform().SetPosition({0, -10, 0});
        g->AddComponent<PlaneCollider>();
        return g;
    }();
};

}  // namespace

TEST(Raycast, ADownwardRayReportsTheLayerPointNormalAndCollider) {
    Strip s;
    struct Case {
        Vector3 from;
        int mask;
        QueryTriggerInteraction triggers;
        int layer;
        float y;
    };
    // Each row gives the start, the mask, the trigger setting, and the layer and height expected.
    // At z = 25 the ray misses the water, at z = 30 it meets the water's top at 1. Ignoring
    // triggers or masking out layer 4 lets it through to the rough at 0. At x = 40 it passes
    // beside the boxes, which end at 5, and meets the floor.
    const Case cases[] = {
        {{0, 50, 10}, Physics::AllLayers, QueryTriggerInteraction::Collide, 12, 0.f},
        {{0, 50, 25}, Physics::AllLayers, QueryTriggerInteraction::Collide, 13, 0.f},
        {{0, 50, 30}, Physics::AllLayers, QueryTriggerInteraction::Collide, 4, 1.f},
        {{0, 50, 30}, Physics::AllLayers, QueryTriggerInteraction::Ignore, 13, 0.f},
        {{0, 50, 30}, ~Physics::LayerBit(4), QueryTriggerInteraction::Collide, 13, 0.f},
        {{0, 50, 10},
         Physics::LayerBit(13) | Physics::LayerBit(22),
         QueryTriggerInteraction::Collide,
         22,
         -10.f},
        {{40, 50, 10}, Physics::AllLayers, QueryTriggerInteraction::Collide, 22, -10.f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(c.from, Vector3::down(), hit, Physics::Infinity, c.mask, c.triggers))
            << c.from.z << " mask " << c.mask;
        EXPECT_EQ(hit.layer, c.layer) << c.from.z;
        EXPECT_EQ(hit.collider->gameObject().layer, c.layer);
        EXPECT_NEAR(hit.point.y, c.y, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.from.x, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
        // The ray is vertical and starts at 50, so its length is the drop to the surface.
        EXPECT_NEAR(hit.distance, 50 - c.y, 1e-2f);
    }
    RaycastHit hit;
    // Forty units from y = 50 end at y = 10, above the fairway's top.
    EXPECT_FALSE(Physics::Raycast({0, 50, 10}, Vector3::down(), hit, 40.f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 50, 10}, Vector3::up(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 50, 10}, Vector3::down(), hit, Physics::Infinity,
                                  Physics::LayerBit(15)));
}

TEST(Raycast, SeesWhatCodeMovedOrSwitchedOffSinceTheLastStep) {
    Strip s;
    s.Steps(1);
    // No step follows before the ray, so the query has to pick up the move: the top is now at 4.5
    // + 0.5 = 5.
    s.fairway->transform().SetPosition({0, 4.5f, 10});  // raised by 5
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 50, 10}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 5.f, 1e-3f);
    // Moving what it hangs under moves it too.
    GameObject* group = s.world.CreateGameObject("Group");
    // The group still sits at the origin, so hanging the fairway under it does not shift it.
    // Raising the group by 2 then puts the top at 7.
    s.fairway->SetParent(group);
    s.Steps(1);
    group->transform().SetPosition({0, 2, 0});
    ASSERT_TRUE(Physics::Raycast({0, 50, 10}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 7.f, 1e-3f);
    group->transform().SetLocalScale({1, 3, 1});  // the box grows to 3 high about its centre
    ASSERT_TRUE(Physics::Raycast({0, 50, 10}, Vector3::down(), hit));
    // The parent's scale also stretches the offset: 4.5 * 3 = 13.5, plus 2 for the group and 1.5
    // for half the height, makes 17.
    EXPECT_NEAR(hit.point.y, 2 + 4.5f * 3 + 1.5f, 1e-3f);
    // With the fairway off, the next thing under the ray is the floor on layer 22.
    s.fairway->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 50, 10}, Vector3::down(), hit));
    EXPECT_EQ(hit.layer, 22);
}

// Steps in which only the simulation moved things skip the static shapes; a
// shape hung under a falling body still moves with it, and so does one whose
// parent code moves between steps.
TEST(Raycast, ShapesUnderAMovingObjectFollowItEveryStep) {
    PhysicsTestScene s;
    GameObject* ball = s.Ball("Ball", {0, 20, 0}, 0.5f);
    // Half its thickness is 0.1, so its top stays that far above the ball's centre. It reaches 2
    // to each side, so the ray at x = 1.5 meets it outside the ball's radius of 0.5.
    GameObject* marker = s.Box("Marker", {0, 20, 0}, {4, 0.2f, 4}, 9, "Untagged", true);
    marker->SetParent(ball);
    GameObject* rail = s.world.CreateGameObject("Rail");
    GameObject* post = s.Box("Post", {10, 0.5f, 0}, {1, 1, 1}, 8);
    post->SetParent(rail);
    for (int step = 1; step <= 30; ++step) {
        s.Steps(1);
        // Done after the step, so the rays below must notice it without another one. Each move is
        // 1 along z while the post reaches only 0.5 from its centre, so a shape left at the old
        // place would be missed.
        if (step % 10 == 0) rail->transform().SetPosition({0, 0, 0.1f * step});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({1.5f, 50, 0}, Vector3::down(), hit, Physics::Infinity,
                                     Physics::LayerBit(9)));
        EXPECT_NEAR(hit.point.y, ball->transform().position().y + 0.1f, 1e-3f) << step;
        ASSERT_TRUE(Physics::Raycast({10, 50, post->transform().position().z}, Vector3::down(),
                                     hit, Physics::Infinity, Physics::LayerBit(8)));
        EXPECT_NEAR(hit.point.y, 1.f, 1e-3f) << step;
    }
    // Thirty steps are 0.6 s, a fall of about 1.8 from 20. Without this check a ball that never
    // moved would pass too.
    EXPECT_LT(ball->transform().position().y, 19.f);
}

TEST(Raycast, HitsATriangleMesh) {
    PhysicsTestScene s;
    GameObject* g = s.world.CreateGameObject("Hill");
    g->layer = 20;
    g->transform().SetPosition({0, 2, 0});
    auto* mesh = g->AddComponent<MeshCollider>();
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));  // index out of range
    // Two triangles share the diagonal from corner 0 to corner 2 and form a flat square at local y
    // = 0, which the object lifts to 2. The refused call before does not keep this one from
    // working.
    ASSERT_TRUE(mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                              {0, 2, 1, 0, 3, 2}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, Vector3::down(), hit));
    EXPECT_EQ(hit.layer, 20);
    EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
    // A ball lands on it like on any ground.
    auto* notes = s.Ball("Ball", {0, 3, 0})->AddComponent<ContactRecorder>();
    s.world.RunFor(1.f, 0.02f);
    ASSERT_FALSE(notes->notes.empty());
    EXPECT_EQ(notes->notes[0].layer, 20);
    // The surface at 2 plus the ball's radius of 0.1.
    EXPECT_NEAR(notes->transform().position().y, 2.1f, 0.02f);
}

TEST(OverlapBox, FindsTheCollidersInsideOnTheMaskedLayers) {
    Strip s;
    // Sorts the names so that the comparison does not depend on the order in which colliders are
    // found; one reported twice would still show.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name);
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    // The box is centred where the rough's top meets the water's underside, so it cuts into both.
    // It stays clear of the fairway, which ends at z = 20, and of the floor at -10.
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 30}, {1, 1, 1})), (Names{"Rough", "Water"}));
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 30}, {1, 1, 1}, Quaternion::identity(),
                                        Physics::LayerBit(13))),
              (Names{"Rough"}));
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 30}, {1, 1, 1}, Quaternion::identity(),
                                        Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (Names{"Rough"}));
    // Across the join of two boxes, turned by 45 degrees.
    EXPECT_EQ(names(Physics::OverlapBox({0, -0.5f, 20}, {2, 0.2f, 2}, Quaternion::Euler(0, 45, 0))),
              (Names{"Fairway", "Rough"}));
    EXPECT_TRUE(Physics::OverlapBox({0, 20, 0}, {1, 1, 1}).empty());
}

TEST(Bounds, AColliderReportsItsWorldBoxWithScaleRotationAndCentre) {
    PhysicsTestScene s;
    GameObject* raft = s.Box("Raft", {5, 0, 5}, {4, 1, 2});
    EXPECT_EQ(raft->GetComponent<BoxCollider>()->bounds().size(), Vector3(4, 1, 2));
    raft->transform().SetLocalScale({2, 1, 1});
    raft->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // Brings the shapes up to date with the transform changes without running a physics step.
    s.physics().SyncTransforms();
    Bounds b = raft->GetComponent<BoxCollider>()->bounds();
    // Scaling makes the raft 4 * 2 = 8 long in x, and the quarter turn about y swaps the sides: 2
    // along x and 8 along z.
    EXPECT_NEAR(b.size().x, 2.f, 1e-3f);
    EXPECT_NEAR(b.size().z, 8.f, 1e-3f);
    EXPECT_NEAR(b.center.x, 5.f, 1e-3f);

    // The centre offset is scaled as well, so 1 becomes 2 along world -z, and the middle moves
    // from z = 5 to 3.
    raft->GetComponent<BoxCollider>()->SetCenter({1, 0, 0});  // along the turned x: world -z
    b = raft->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.center.z, 3.f, 1e-3f);

    // A collider that is switched off reports an empty box, not its last one.
    raft->SetActive(false);
    EXPECT_EQ(raft->GetComponent<BoxCollider>()->bounds().size(), Vector3());
}
