// The rope's tube: geometry checked against the analytic tube (every side vertex one radius from
// the axis, normals radial, faces outwards), the curve through every input point, and storage
// reuse when rebuilt each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/RopeTubeMesh.h"

namespace lh {
namespace {

std::vector<Vector3> StraightAlongX(int n, float spacing) {
    std::vector<Vector3> pts;
    for (int i = 0; i < n; ++i) pts.push_back({spacing * static_cast<float>(i), 1, 2});
    return pts;
}

TEST(RopeTubeMesh, StraightRopeIsACylinderOfTheRadiusWithOutwardFaces) {
    RopeTubeMesh builder;
    Mesh mesh;
    RopeTubeSettings s;
    s.radius = 0.25f;
    s.sides = 8;
    s.samplesPerSpan = 2;
    builder.Build(StraightAlongX(5, 0.5f), s, mesh);

    // 4 spans x 2 samples + the end = 9 rings of 9 vertices (the seam repeats), plus two caps of
    // a centre and 9 ring copies.
    ASSERT_EQ(builder.RingCount(), 9);
    ASSERT_EQ(mesh.VertexCount(), 9 * 9 + 2 * 10);
    // 8 rings gaps x 8 sides x 2 triangles, plus 8 per cap.
    ASSERT_EQ(mesh.TriangleCount(), 8 * 8 * 2 + 2 * 8);
    EXPECT_EQ(mesh.Validate(), "");

    const auto& v = mesh.Vertices();
    const auto& nrm = mesh.Normals();
    for (int i = 0; i < 81; ++i) {
        const float dy = v[i].y - 1, dz = v[i].z - 2;
        EXPECT_NEAR(std::sqrt(dy * dy + dz * dz), 0.25f, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(nrm[i].x, 0, 1e-5f);
        EXPECT_NEAR(nrm[i].y, dy / 0.25f, 1e-4f);
        EXPECT_NEAR(nrm[i].z, dz / 0.25f, 1e-4f);
    }
    // The ends sit at the first and last points.
    EXPECT_NEAR(mesh.GetBounds().center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.GetBounds().extents.x, 1.0f, 1e-5f);

    // Every triangle's front (Cross(b - a, c - a)) points away from the axis, or along -x / +x on
    // the start / end cap.
    const auto& idx = mesh.Indices();
    int capsBack = 0, capsFront = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        const Vector3 centroid = (a + b + c) * (1.0f / 3.0f);
        const Vector3 radial(0, centroid.y - 1, centroid.z - 2);
        if (std::fabs(face.x) > 1e-6f && std::fabs(face.y) < 1e-6f && std::fabs(face.z) < 1e-6f) {
            (face.x < 0 ? capsBack : capsFront)++;
            EXPECT_NEAR(centroid.x, face.x < 0 ? 0.0f : 2.0f, 1e-5f);
        } else {
            EXPECT_GT(Vector3::Dot(face, radial), 0) << "triangle " << t / 3;
        }
    }
    EXPECT_EQ(capsBack, 8);
    EXPECT_EQ(capsFront, 8);
}

TEST(RopeTubeMesh, CurvePassesThroughEveryPointWithoutTwisting) {
    // A quarter circle of radius 2 in the x-y plane, 7 points, turning from running along +x to
    // running straight up (where a frame picked afresh from a fixed axis would flip over).
    std::vector<Vector3> pts;
    for (int i = 0; i <= 6; ++i) {
        const float a = Mathf::PI * 0.5f * (static_cast<float>(i) / 6.0f - 1.0f);
        pts.push_back({2 * std::cos(a), 2 * std::sin(a), 0});
    }
    RopeTubeMesh builder;
    Mesh mesh;
    RopeTubeSettings s;
    s.sides = 12;
    s.samplesPerSpan = 4;
    s.caps = false;
    builder.Build(pts, s, mesh);
    ASSERT_EQ(builder.RingCount(), 6 * 4 + 1);
    const auto& v = mesh.Vertices();
    const auto& nrm = mesh.Normals();
    const int ring = 13;
    for (int i = 0; i <= 6; ++i) {
        // The ring at every fourth sample is centred on input point i.
        Vector3 sum;
        for (int k = 0; k < 12; ++k) sum = sum + v[static_cast<size_t>(i * 4 * ring + k)];
        EXPECT_TRUE(Vector3::Approximately(sum * (1.0f / 12.0f), pts[static_cast<size_t>(i)], 1e-4f))
            << "point " << i;
    }
    // Parallel transport: from ring to ring the frame turns only as much as the curve's direction
    // does; a twisting frame would swing the first vertex round the tube on top of that.
    std::vector<Vector3> centres;
    for (int r = 0; r < builder.RingCount(); ++r) {
        Vector3 sum;
        for (int k = 0; k < 12; ++k) sum = sum + v[static_cast<size_t>(r * ring + k)];
        centres.push_back(sum * (1.0f / 12.0f));
    }
    for (int r = 2; r + 1 < builder.RingCount(); ++r) {
        const size_t i = static_cast<size_t>(r);
        const float curveTurn = Vector3::Angle(centres[i] - centres[i - 2], centres[i + 1] - centres[i - 1]);
        const float frameTurn = Vector3::Angle(nrm[(i - 1) * ring], nrm[i * ring]);
        EXPECT_LT(frameTurn, curveTurn + 0.5f) << "ring " << r;
    }
}

TEST(RopeTubeMesh, DegenerateInputGivesAnEmptyOrFiniteMeshWithoutErrors) {
    CapturingLogSink log;
    RopeTubeMesh builder;
    Mesh mesh;
    builder.Build(StraightAlongX(5, 0.5f), {}, mesh);
    ASSERT_GT(mesh.VertexCount(), 0);

    const std::vector<Vector3> one{{1, 1, 1}};
    builder.Build(one, {}, mesh);
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(builder.RingCount(), 0);

    // Repeated points collapse; a rope folded back on itself keeps finite normals.
    const std::vector<Vector3> folded{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    RopeTubeSettings wild;
    wild.sides = 1000;
    wild.samplesPerSpan = 0;
    wild.radius = -1;
    builder.Build(folded, wild, mesh);
    EXPECT_EQ(mesh.Validate(), "");
    EXPECT_EQ(builder.RingCount(), 3);
    for (const Vector3& n : mesh.Normals())
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    for (const Vector3& p : mesh.Vertices())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(mesh.VertexCount(), 3 * 65 + 2 * 66);  // sides clamped to 64

    // Shrinking from many points to few starts a fresh topology: no stale triangle survives.
    builder.Build(StraightAlongX(40, 0.1f), {}, mesh);
    builder.Build(StraightAlongX(3, 0.1f), {}, mesh);
    EXPECT_EQ(mesh.Validate(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(RopeTubeMesh, RebuildingWithTheSameCountReusesTheMeshStorage) {
    RopeTubeMesh builder;
    Mesh mesh;
    std::vector<Vector3> pts = StraightAlongX(40, 0.1f);
    builder.Build(pts, {}, mesh);
    const Vector3* vertices = mesh.Vertices().data();
    const uint32_t* indices = mesh.Indices().data();
    for (int frame = 0; frame < 5; ++frame) {
        for (Vector3& p : pts) p.y += 0.01f;
        builder.Build(pts, {}, mesh);
    }
    EXPECT_EQ(mesh.Vertices().data(), vertices);
    EXPECT_EQ(mesh.Indices().data(), indices);
    EXPECT_NEAR(mesh.GetBounds().center.y, 1.05f, 1e-4f);
}

}  // namespace
}  // namespace lh
