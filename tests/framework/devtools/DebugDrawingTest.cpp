// Debug drawing: box records, arrows, box casts, great-circle paths, and the line facility.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/DebugLines.h"
#include "framework/devtools/DebugDrawer.h"
#include "framework/devtools/GizmosDrawer.h"
#include "framework/devtools/SphericalHelper.h"

namespace lh {
namespace {

constexpr float kPi = 3.14159265f;

// DebugLines is static state shared by the whole process, so it is cleared on both sides of each
// test. Otherwise lines left by one test would upset the counts and indices of the next.
class DebugDrawing : public ::testing::Test {
protected:
    void SetUp() override { DebugLines::Clear(); }
    void TearDown() override { DebugLines::Clear(); }
    // Returns a copy, so a test can clear or draw again and still hold the lines it captured.
    static std::vector<DebugLine> Lines() { return {DebugLines::Lines().begin(), DebugLines::Lines().end()}; }
    static float AngleDeg(const Vector3& a, const Vector3& b) { return Vector3::Angle(a, b); }
};

TEST_F(DebugDrawing, BoxCornersFollowFromHalfExtentsWithTheFrontOnMinusZ) {
    // The second argument holds half extents: {1, 2, 3} gives a box 2 by 4 by 6. Right is +x, top
    // is +y and front is -z.
    DebugDrawer::Box box({0, 0, 0}, {1, 2, 3});
    EXPECT_EQ(box.FrontTopLeft(), Vector3(-1, 2, -3));
    EXPECT_EQ(box.FrontTopRight(), Vector3(1, 2, -3));
    EXPECT_EQ(box.FrontBottomLeft(), Vector3(-1, -2, -3));
    EXPECT_EQ(box.FrontBottomRight(), Vector3(1, -2, -3));
    EXPECT_EQ(box.BackTopLeft(), Vector3(-1, 2, 3));
    EXPECT_EQ(box.BackTopRight(), Vector3(1, 2, 3));
    EXPECT_EQ(box.BackBottomLeft(), Vector3(-1, -2, 3));
    EXPECT_EQ(box.BackBottomRight(), Vector3(1, -2, 3));
    DebugDrawer::Box moved({5, 0, 0}, {1, 2, 3});
    // A corner is the centre plus the signed half extents: 5 + 1 = 6 in x, while y and z stay as
    // above.
    EXPECT_EQ(moved.BackBottomRight(), Vector3(6, -2, 3));
}

TEST_F(DebugDrawing, RotatedBoxEqualsBoxThenRotateAndRotationsCompose) {
    Quaternion q = Quaternion::Euler(10, 35, -20);
    // The centre is away from the origin, so the two ways agree only if both turn the corners
    // about the same point.
    DebugDrawer::Box a({1, 2, 3}, {0.5f, 1, 2}, q);
    DebugDrawer::Box b({1, 2, 3}, {0.5f, 1, 2});
    b.Rotate(q);
    EXPECT_TRUE(Vector3::Approximately(a.FrontTopLeft(), b.FrontTopLeft(), 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(a.BackBottomLeft(), b.BackBottomLeft(), 1e-5f));

    DebugDrawer::Box quarterTwice({0, 0, 0}, {1, 2, 3});
    quarterTwice.Rotate(Quaternion::Euler(0, 90, 0));
    // The second turn adds to the first, 90 + 90 = 180 degrees. If it replaced the first, the box
    // would stay at 90 and differ from the half turn.
    quarterTwice.Rotate(Quaternion::Euler(0, 90, 0));
    DebugDrawer::Box half({0, 0, 0}, {1, 2, 3}, Quaternion::Euler(0, 180, 0));
    // A half turn about y maps (x, y, z) to (-x, y, -z).
    EXPECT_TRUE(Vector3::Approximately(half.FrontTopLeft(), {1, 2, 3}, 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(quarterTwice.FrontTopLeft(), half.FrontTopLeft(), 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(quarterTwice.BackBottomRight(), half.BackBottomRight(), 1e-5f));
}

TEST_F(DebugDrawing, DrawBoxDrawsTwelveEdgesFrontBackThenConnectors) {
    DebugDrawer::DrawBox({0, 0, 0}, {1, 1, 1}, Quaternion::Identity(), Color::Green());
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 12u);
    // The twelve lines come in groups of four: 0 to 3 are the front face, 4 to 7 the back face and
    // 8 to 11 the connectors. One loop checks line i of each group.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].start.z, -1.0f) << "front face";
        EXPECT_EQ(lines[static_cast<size_t>(i)].end.z, -1.0f);
        EXPECT_EQ(lines[static_cast<size_t>(i + 4)].start.z, 1.0f) << "back face";
        EXPECT_EQ(lines[static_cast<size_t>(i + 8)].start.z, -1.0f) << "connectors run front to back";
        EXPECT_EQ(lines[static_cast<size_t>(i + 8)].end.z, 1.0f);
    }
    EXPECT_EQ(lines[0].start, Vector3(-1, 1, -1));
    EXPECT_EQ(lines[0].end, Vector3(1, 1, -1));
    for (const DebugLine& l : lines) {
        EXPECT_EQ(l.color, Color::Green());
        // No duration was passed, so the lines have no time left and last a single frame.
        EXPECT_EQ(l.remaining, 0.0f);
        EXPECT_TRUE(l.depthTest);
    }
}

TEST_F(DebugDrawing, BoxCastWithDistanceZeroDrawsZeroConnectorsAndTheSameBoxTwice) {
    DebugDrawer::DrawBoxCastBox({1, 1, 1}, {1, 2, 3}, Quaternion::Euler(0, 30, 0), {0, 0, 1}, 0.0f,
                                Color::Blue());
    auto lines = Lines();
    // Eight connectors come first, then the box at the start (indices 8 to 19) and the box at the
    // end (20 to 31).
    ASSERT_EQ(lines.size(), 8u + 12u + 12u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lines[static_cast<size_t>(i)].start, lines[static_cast<size_t>(i)].end);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(8 + i)].start, lines[static_cast<size_t>(20 + i)].start);
        EXPECT_EQ(lines[static_cast<size_t>(8 + i)].end, lines[static_cast<size_t>(20 + i)].end);
    }
    DebugLines::Clear();
    // The direction has length 4 on purpose. It is normalised first, so the box moves 2 and z goes
    // from 1 to 3; unnormalised it would move 8 and reach 9.
    DebugDrawer::DrawBoxCastBox({0, 0, 0}, {1, 1, 1}, Quaternion::Identity(), {0, 0, 4}, 2.0f, Color::Blue());
    lines = Lines();
    EXPECT_EQ(lines[0].start, Vector3(-1, -1, 1)) << "back bottom left first";
    EXPECT_EQ(lines[0].end, Vector3(-1, -1, 3)) << "moved by the unit direction times the distance";
    // {0, 3, 4} has length 5, so its unit vector is {0, 0.6, 0.8}. Ten times that is {0, 6, 8},
    // and adding the origin {1, 0, 0} gives {1, 6, 8}.
    EXPECT_TRUE(
        Vector3::Approximately(DebugDrawer::CastCenterOnCollision({1, 0, 0}, {0, 3, 4}, 10), {1, 6, 8}));
}

TEST_F(DebugDrawing, ArrowIsItsRayAndTwoBarbsTwentyDegreesOffTheShaftInTheXZPlane) {
    Vector3 p{1, 2, 3};
    DebugDrawer::DrawArrow(p, {0, 0, 2}, Color::Magenta());
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].start, p);
    EXPECT_EQ(lines[0].end, p + Vector3(0, 0, 2));
    Vector3 tip = p + Vector3(0, 0, 2);
    Vector3 barbs[2];
    for (int i = 0; i < 2; ++i) {
        const DebugLine& l = lines[static_cast<size_t>(1 + i)];
        EXPECT_TRUE(Vector3::Approximately(l.start, tip));
        barbs[i] = l.end - l.start;
        // The head length is a fixed 0.25 and not a share of the shaft, which is 2 long here.
        EXPECT_NEAR(barbs[i].Magnitude(), 0.25f, 1e-5f);
        EXPECT_NEAR(barbs[i].y, 0.0f, 1e-6f) << "in the x-z plane";
        // The angle is measured from the reversed shaft direction, because the barbs run from the
        // tip back towards the start.
        EXPECT_NEAR(AngleDeg(barbs[i], {0, 0, -1}), 20.0f, 1e-2f);
        EXPECT_EQ(l.color, Color::Magenta());
    }
    EXPECT_NEAR(barbs[0].x, -barbs[1].x, 1e-6f) << "one to each side";
    // Two barbs lying on the shaft would both have x = 0 and pass the mirror check above, so that
    // case is ruled out here.
    EXPECT_NE(barbs[0].x, 0.0f);
}

TEST_F(DebugDrawing, GizmoHeadsTiltFiftyDegreesOutOfThePlaneInTheGizmoColour) {
    std::vector<Vector3> barbs;
    // The callback is only stored here. It runs inside RunGizmoPass, which is where gizmo calls
    // are allowed to draw.
    uint64_t id = DebugLines::AddGizmoDrawer([] {
        DebugLines::SetGizmoColor(Color::Cyan());
        GizmosDrawer::DrawArrow({0, 0, 0}, {0, 0, 1});
        GizmosDrawer::DrawPoints(std::vector<Vector2>{{1, 2}}, 0.3f);
        GizmosDrawer::DrawText({0, 0, 0}, "label");
    });
    DebugLines::RunGizmoPass();
    auto lines = DebugLines::GizmoLines();
    // The arrow accounts for all three lines, one shaft and two barbs. The point is recorded as a
    // sphere, and the text adds no line.
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        Vector3 b = lines[i].end - lines[i].start;
        EXPECT_NEAR(b.Magnitude(), 0.25f, 1e-5f);
        // A barb of length 0.25 tilted by 50 degrees rises 0.25 * sin 50 = 0.192 out of the plane.
        EXPECT_NEAR(std::fabs(b.y), 0.25f * std::sin(50.0f * kPi / 180.0f), 1e-5f);
        // Setting y to 0 projects the barb onto the x-z plane, where the 20 degree spread is still
        // measured.
        EXPECT_NEAR(AngleDeg({b.x, 0, b.z}, {0, 0, -1}), 20.0f, 1e-2f);
        EXPECT_EQ(lines[i].color, Color::Cyan());
    }
    // The product is negative only when one barb goes up and the other down.
    EXPECT_LT((lines[1].end - lines[1].start).y * (lines[2].end - lines[2].start).y, 0.0f)
        << "tilted opposite ways";
    ASSERT_EQ(DebugLines::GizmoSpheres().size(), 1u);
    // A 2D point is placed on the z = 0 plane.
    EXPECT_EQ(DebugLines::GizmoSpheres()[0].center, Vector3(1, 2, 0));
    EXPECT_EQ(DebugLines::GizmoSpheres()[0].radius, 0.3f);
    DebugLines::RemoveGizmoDrawer(id);

    CapturingLogSink log;
    GizmosDrawer::DrawBox({0, 0, 0}, {1, 1, 1}, Quaternion::Identity());
    GizmosDrawer::DrawBox({0, 0, 0}, {1, 1, 1}, Quaternion::Identity());
    // The three lines are those of the pass above; both late calls add nothing.
    EXPECT_EQ(DebugLines::GizmoLines().size(), 3u) << "outside the gizmo pass nothing is drawn";
    EXPECT_EQ(log.Count(LogLevel::Error, "gizmo pass"), 1) << "and that is said once";
}

TEST_F(DebugDrawing, CurvedLineIsRedTimedAndNotDepthTested) {
    Vector3 pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    DebugDrawer::DrawCurvedLine(pts, 2.5f);
    auto lines = Lines();
    // A curve of n points is drawn as n - 1 segments, so three points give two lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].start, pts[1]);
    EXPECT_EQ(lines[1].end, pts[2]);
    for (const DebugLine& l : lines) {
        EXPECT_EQ(l.color, Color::Red());
        EXPECT_EQ(l.remaining, 2.5f);
        EXPECT_FALSE(l.depthTest);
    }
    DebugLines::Clear();
    CapturingLogSink log;
    // A single point has no segment and is not an error: the count of 1 below comes from the empty
    // list alone.
    DebugDrawer::DrawCurvedLine(std::span<const Vector3>(pts, 1), 1.0f);
    EXPECT_TRUE(DebugLines::Lines().empty()) << "one point draws nothing";
    DebugDrawer::DrawCurvedLine({}, 1.0f);
    EXPECT_TRUE(DebugLines::Lines().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "empty"), 1) << "an empty list is reported, not a crash";
}

TEST_F(DebugDrawing, LinesLastTheirDurationAndAtLeastOneFrame) {
    // A duration of 0 still shows the line until the next EndFrame, which removes it.
    DebugLines::DrawLine({0, 0, 0}, {1, 0, 0}, Color::White(), 0.0f);
    DebugLines::DrawLine({0, 0, 0}, {2, 0, 0}, Color::White(), 1.0f);
    EXPECT_EQ(DebugLines::Lines().size(), 2u);
    DebugLines::EndFrame(0.5f);
    ASSERT_EQ(DebugLines::Lines().size(), 1u);
    EXPECT_EQ(DebugLines::Lines()[0].end.x, 2.0f);
    // The second line has 1.0 - 0.5 - 0.49 = 0.01 s left and stays; the 0.02 s step below uses
    // that up.
    DebugLines::EndFrame(0.49f);
    EXPECT_EQ(DebugLines::Lines().size(), 1u);
    DebugLines::EndFrame(0.02f);
    EXPECT_TRUE(DebugLines::Lines().empty());
}

TEST(SphericalPaths, QuarterCircleAtResolutionHalfHasFivePoints) {
    auto path = SphericalHelper::CalculatePath({1, 0, 0}, {0, 1, 0}, 0.5f);
    // The arc is pi/2 = 1.571 long: ceil(1.571 / 0.5) = 4 pieces.
    ASSERT_EQ(path.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // The points are evenly spaced, a quarter of the 90 degree arc apart: 0, 22.5, 45, 67.5
        // and 90 degrees. The resolution of 0.5 is an upper limit for a piece, and the real length
        // is 1.571 / 4 = 0.393.
        float a = static_cast<float>(i) * 0.25f * kPi / 2.0f;
        EXPECT_TRUE(Vector3::Approximately(path[i], {std::cos(a), std::sin(a), 0}, 1e-5f)) << i;
    }
    // With no radius given, it follows from the points: radius 2 times a right angle of pi/2 is
    // pi.
    EXPECT_NEAR(SphericalHelper::CalculateDistanceBetweenPointsOnSphere({2, 0, 0}, {0, 2, 0}), kPi, 1e-5f);
    // The given radius is used as it is: dot 2 over radius squared 4 is cos 60 degrees.
    EXPECT_NEAR(SphericalHelper::CalculateDistanceBetweenPointsOnSphere({2, 0, 0}, {1, 1, 0}, 2.0f),
                2.0f * kPi / 3.0f, 1e-5f);
}

TEST(SphericalPaths, DegenerateInputGivesOnePointNotNaN) {
    CapturingLogSink log;
    auto same = SphericalHelper::CalculatePath({1, 0, 0}, {1, 0, 0}, 0.5f);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0], Vector3(1, 0, 0));
    // Zero vectors have no direction to measure an angle from, so the path falls back to one
    // point.
    EXPECT_EQ(SphericalHelper::CalculatePath({0, 0, 0}, {0, 0, 0}, 0.5f).size(), 1u);
    EXPECT_EQ(SphericalHelper::CalculatePath({1, 0, 0}, {0, 1, 0}, 0.0f).size(), 1u);
    // Only the call with resolution 0 reports an error about it; the two calls with coinciding
    // points do not.
    EXPECT_EQ(log.Count(LogLevel::Error, "resolution"), 1);
    // Rounding can put the cosine just past 1: the arc stays a number.
    float d = SphericalHelper::CalculateDistanceBetweenPointsOnSphere({1, 0, 0}, {1.0000001f, 0, 0}, 1.0f);
    // The arc cosine of a value above 1 is NaN, which would spread into the piece count and the
    // points of a path.
    EXPECT_FALSE(std::isnan(d));
}

TEST_F(DebugDrawing, DoubleSidedArrowDrawsTheCurveAndOutwardHeads) {
    DebugDrawer::DrawSphericalDoubleSideArrow({1, 0, 0}, {0, 1, 0}, Color::Yellow(), 3.0f);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u + 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].color, Color::Red());
        // The duration and the red colour belong to the curve. The heads use the colour passed in
        // and last one frame.
        EXPECT_EQ(lines[i].remaining, 3.0f);
    }
    // Heads: at (1,0,0) looking away from the curve (towards -y), at (0,1,0) towards -x.
    for (size_t i = 4; i < 8; ++i) {
        EXPECT_EQ(lines[i].color, Color::Yellow());
        EXPECT_EQ(lines[i].remaining, 0.0f);
    }
    // The first segment reversed points out of the curve at its start, which is the way that head
    // looks. Its barbs therefore lie 20 degrees off the opposite direction.
    Vector3 outwardStart = lines[0].start - lines[0].end;
    Vector3 barb = lines[4].end - lines[4].start;
    EXPECT_TRUE(Vector3::Approximately(lines[4].start, {1, 0, 0}));
    EXPECT_NEAR(AngleDeg(barb, -outwardStart), 20.0f, 0.05f) << "barbs point back along the curve";
    EXPECT_TRUE(Vector3::Approximately(lines[6].start, {0, 1, 0}, 1e-5f));

    DebugLines::Clear();
    CapturingLogSink log;
    // Equal end points leave no curve to take head directions from, so the call reports an error
    // and draws nothing, not even the heads.
    DebugDrawer::DrawSphericalDoubleSideArrow({1, 0, 0}, {1, 0, 0}, Color::Yellow());
    EXPECT_TRUE(DebugLines::Lines().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "must differ"), 1);
}

}  // namespace
}  // namespace lh
