/*
 * Checks the geometry and ordering of the object tree: how local and world poses turn into each
 * other, what survives a change of parent, and how siblings are reordered. Each test builds a
 * small hierarchy and compares it with positions worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"

using namespace Engine;

namespace {
// Compares each axis within 0.0001, because poses that pass through rotations pick up float
// rounding.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent);
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // The local offset of 1 along z is scaled to 2, turned onto x by the 90 degree yaw, and added
    // to the parent's 10.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), Vector3::right());
    Vector3 p{3, -4, 5};
    ExpectNear(child->transform().InverseTransformPoint(child->transform().TransformPoint(p)), p);

    // Setting a world position on a child goes through the parent.
    child->transform().SetPosition({10, 0, 4});
    // The world offset is 4 along z. Undoing the yaw makes it -4 along x, and undoing the scale of
    // 2 makes it -2.
    ExpectNear(child->transform().localPosition(), {-2, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldPose) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    a->transform().SetPosition({1, 2, 3});
    b->transform().SetPosition({5, 0, 0});
    b->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    a->SetParent(b);
    ExpectNear(a->transform().position(), {1, 2, 3});
    EXPECT_EQ(b->GetChild(0), a);
    a->SetParent(nullptr);
    ExpectNear(a->transform().position(), {1, 2, 3});
    EXPECT_EQ(b->childCount(), 0);
}

TEST(Transform, LookAtAndRotateAround) {
    World world;
    Transform& t = world.CreateGameObject("cam")->transform();
    t.SetPosition({0, 5, -10});
    t.LookAt(Vector3{0, 5, 10});
    ExpectNear(t.forward(), Vector3::forward());
    // A quarter turn about the vertical axis takes -z to -x and turns the facing along with the
    // position.
    t.RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(t.position(), {-10, 5, 0});
    ExpectNear(t.forward(), Vector3::right());
}

TEST(Transform, SiblingOrderCanBeChanged) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* a = world.CreateGameObject("a", root);
    GameObject* b = world.CreateGameObject("b", root);
    GameObject* c = world.CreateGameObject("c", root);
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(root->GetChild(1), a);
    // The order goes from c, a, b to c, b, a, which leaves b at index 1.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}
