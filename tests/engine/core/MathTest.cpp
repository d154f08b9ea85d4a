/*
 * Checks the math types against results that can be worked out by hand: quaternion conversions,
 * vector and scalar helpers, matrix transforms and seeded random numbers. Results that pass
 * through trigonometry or longer float arithmetic are compared within a tolerance, while simple
 * ones are compared exactly. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

namespace lh {
namespace {

// Pitch (x) in these cases stays out of the span from 90 to 270, because there a second triple
// describes the same rotation: (100, 0, 0) equals (80, 180, 180). Such a case could come back as
// different numbers and still be right.
TEST(Quaternion, EulerRoundTripsInTheDocumentedRange) {
    const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},     {0, 45, 0},     {0, 0, 60},   {10, 20, 30},
                             {80, 300, 5}, {300, 10, 200}, {45, 135, 270}, {275, 359, 1}};
    for (const Vector3& e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // DeltaAngle measures across the wrap, so 359.99 against 0 counts as 0.01 apart instead of
        // 359.99.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0.0f, 0.02f)
                << "axis " << i << " of " << e.x << "," << e.y << "," << e.z;
        // DeltaAngle would also accept -60 for 300, so the range [0, 360) needs its own check.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Yaw 90 turns forward to right; pitch 90 turns forward to down; roll 90 turns right to up.
    EXPECT_TRUE(
        Vector3::Approximately(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right(), 1e-5f));
    EXPECT_TRUE(
        Vector3::Approximately(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down(), 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up(), 1e-5f));
    // The rightmost factor acts on a vector first: roll 10, then pitch 20, then yaw 40.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                          Quaternion::AngleAxis(20, Vector3::Right()) *
                          Quaternion::AngleAxis(10, Vector3::Forward());
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(20, 40, 10), composed));
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
    Vector3 dir = Vector3(1, 2, 3).Normalized();
    Quaternion q = Quaternion::LookRotation(dir);
    EXPECT_TRUE(Vector3::Approximately(q * Vector3::Forward(), dir, 1e-5f));
    // Forward alone leaves the roll free; a zero dot product shows that the right axis is level.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0.0f, 1e-5f);
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()));
    // Looking straight up is parallel to the up axis, which leaves the roll undefined, so only
    // forward is checked.
    EXPECT_TRUE(Vector3::Approximately(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(),
                                       Vector3::Up(), 1e-5f));
}

TEST(Quaternion, SlerpHalfwayIsHalfTheAngle) {
    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
}

TEST(Vector3, AnglesAndHelpers) {
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Forward()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    // Slerp blends length and direction separately: lengths 1 and 2 give 1.5, and the 90 degrees
    // between them give 45.
    Vector3 s = Vector3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f);
    EXPECT_NEAR(s.Magnitude(), 1.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(s, {1, 0, 0}), 45.0f, 1e-3f);
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 360.0f), 359.0f, 1e-4f);
    // The short way from 350 to 10 passes through 360 and is +20, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 0.3f), 0.3f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Matrix4x4, TrsInverseRoundTrips) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 7};
    Vector3 back = m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
    EXPECT_TRUE(Vector3::Approximately(back, p, 1e-4f));
    // The round trip alone would pass with a wrong order of steps. This builds the point by hand:
    // p scales to (1, -3, 28), is then rotated, then translated.
    Vector3 expected = Vector3(1, 2, 3) + Quaternion::Euler(10, 20, 30) * Vector3::Scale({2, 3, 4}, p);
    EXPECT_TRUE(Vector3::Approximately(m.MultiplyPoint3x4(p), expected, 1e-4f));
}

TEST(Random, RangesAndSeeding) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
    Random r(7);
    bool sawMin = false, sawMaxMinusOne = false;
    // With four possible values, 10000 draws make missing either end practically impossible. The
    // integer range leaves out its upper bound, while the float range may return it.
    for (int i = 0; i < 10000; ++i) {
        int v = r.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        sawMin |= v == 0;
        sawMaxMinusOne |= v == 3;
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range returns its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace lh
