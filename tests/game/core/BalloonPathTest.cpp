#include <gtest/gtest.h>

#include "game/core/BalloonPath.h"
#include "game/core/Bezier.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST(Bezier, PointsAndFirstDerivativesMatchTheCubicCurve) {
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 0}, p3{4, 0, 0};
    struct Case {
        float t;
        Vector3 point, derivative;
    };
    const Case cases[] = {
        {0.f, p0, {3, 6, 0}},
        {0.25f, {0.90625f, 1.125f, 0}, {4.125f, 3.f, 0}},
        {0.5f, {2.f, 1.5f, 0}, {4.5f, 0, 0}},
        {1.f, p3, {3, -6, 0}},
        {-1.f, p0, {3, 6, 0}},  // clamped
        {2.f, p3, {3, -6, 0}},
    };
    for (const Case& c : cases) {
        std::string at = "t = " + std::to_string(c.t);
        ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, c.t), c.point, at);
        ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, p3, c.t), c.derivative, at);
    }
}

TEST(BalloonPath, PointsAreWorldPositionsOverTheWholeSpline) {
    CoreTestWorld t;
    GameObject* g = t.world.CreateGameObject("Path");
    g->transform().SetPosition({10, 0, 0});
    g->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // local +z runs along world +x
    auto* path = g->AddComponent<BalloonPath>();
    path->points = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 3, 3}, {0, 3, 0}, {0, 0, 0}};
    ASSERT_EQ(path->CurveCount(), 2);
    auto world = [&](Vector3 local) { return g->transform().TransformPoint(local); };

    ExpectNear(path->GetPoint(0), world(path->points[0]), "first point");
    ExpectNear(path->GetPoint(1), world(path->points[6]), "last point");
    ExpectNear(path->GetPoint(5), world(path->points[6]), "past the end");
    ExpectNear(path->GetPoint(0.5f), world(path->points[3]), "start of the second segment");
    ExpectNear(path->GetPoint(0.25f), world({0, 0, 1.5f}), "middle of the first segment");
    ExpectNear(path->GetPoint(0.75f),
               world(Bezier::GetPoint(path->points[3], path->points[4], path->points[5],
                                      path->points[6], 0.5f)),
               "middle of the second segment");
    // The first segment runs along local +z, which is world +x here.
    ExpectNear(path->GetVelocity(0.25f), {3, 0, 0}, "velocity");
    ExpectNear(path->GetDirection(0.25f), {1, 0, 0}, "direction");

    // Too few points for one segment: the path's own position, no crash.
    path->points = {{1, 1, 1}, {2, 2, 2}};
    ExpectNear(path->GetPoint(0.3f), {10, 0, 0}, "short path");
    ExpectNear(path->GetVelocity(0.3f), Vector3::zero(), "short path velocity");
}

TEST(BalloonPath, EditingKeepsHandlesWithTheirCurvePointAndMirrored) {
    CoreTestWorld t;
    auto* path = t.world.CreateGameObject("Path")->AddComponent<BalloonPath>();
    path->Reset();
    EXPECT_EQ(path->points, (std::vector<Vector3>{{1, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}));
    path->AddCurve();
    ASSERT_EQ(path->ControlPointCount(), 7);
    EXPECT_EQ(path->GetControlPoint(6), Vector3(33, 0, 0));

    // Without loop: a middle curve point carries both its handles.
    path->loop = false;
    path->SetControlPoint(3, {30, 5, 0});
    EXPECT_EQ(path->GetControlPoint(2), Vector3(20, 5, 0));
    EXPECT_EQ(path->GetControlPoint(4), Vector3(40, 5, 0));  // mirrored through point 3

    // A handle moved by itself: its twin across the curve point mirrors it.
    path->SetControlPoint(2, {25, 8, 0});
    EXPECT_EQ(path->GetControlPoint(4), Vector3(35, 2, 0));

    // Loop on: the last point follows the first, and the first point's handles
    // (point 1 and point n - 2) are mirrored through it.
    path->SetLoop(true);
    EXPECT_EQ(path->GetControlPoint(6), path->GetControlPoint(0));
    auto mirrored = [&] {
        return path->GetControlPoint(1) ==
               path->GetControlPoint(0) + (path->GetControlPoint(0) - path->GetControlPoint(5));
    };
    EXPECT_TRUE(mirrored());
    // Moving the first point moves both those handles and the last point.
    Vector3 before1 = path->GetControlPoint(1), before5 = path->GetControlPoint(5);
    Vector3 delta = Vector3(0, 0, 4) - path->GetControlPoint(0);
    path->SetControlPoint(0, {0, 0, 4});
    EXPECT_EQ(path->GetControlPoint(6), Vector3(0, 0, 4));
    EXPECT_EQ(path->GetControlPoint(1), before1 + delta);
    EXPECT_EQ(path->GetControlPoint(5), before5 + delta);
    EXPECT_TRUE(mirrored());
    // Out-of-range indices are ignored.
    path->SetControlPoint(99, {1, 1, 1});
    EXPECT_EQ(path->GetControlPoint(99), Vector3::zero());
}
