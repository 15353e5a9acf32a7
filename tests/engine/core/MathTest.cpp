/*
 * Pins down the conventions of the math types: which way positive angles turn, that Euler angles
 * come back from 0 up to but not including 360, and that halves round to the even neighbour.
 * Vectors are compared with a tolerance per component.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, PositiveYawTurnsForwardToRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerRoundTripsInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30},    {350, 10, 5}, {45, 270, 0},
                             {80, 359, 1}, {300, 100, 200}, {0, 180, 0}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        // Compares rotations rather than angles, since different triples can mean the same turn:
        // (0, 180, 0) equals (180, 0, 180).
        EXPECT_LT(Quaternion::Angle(q1, q2), 0.05f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
    }
}

TEST(Quaternion, LookRotationFacesTarget) {
    Vector3 dir = Vector3{1, 0.5f, 2}.Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::forward(), dir);
    Vector3 up = Quaternion::LookRotation(dir) * Vector3::up();
    // Facing the target leaves the roll open; a positive y shows the result is not upside down.
    EXPECT_GT(up.y, 0.f);
}

TEST(Vector3, SignedAngleFollowsAxis) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.f,
                1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.f,
                1e-3f);
}

TEST(Mathf, RoundHalfEven) {
    EXPECT_EQ(Mathf::RoundHalfEven(2.5f), 2.f);
    EXPECT_EQ(Mathf::RoundHalfEven(3.5f), 4.f);
    EXPECT_EQ(Mathf::RoundHalfEven(-2.5f), -2.f);
}
