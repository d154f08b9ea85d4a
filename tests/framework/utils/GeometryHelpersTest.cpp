/*
 * Checks the way from a triangle mesh to a 2D collider outline: edges that match in either
 * direction, the removal of collinear points, and the maker that writes the paths. The fixture
 * owns the mesh and remembers the collider, so a test builds the mesh first, has the entity
 * assembled and started, and only then asks for the outline and reads the paths back.
 */
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "framework/utils/Edge2D.h"
#include "framework/utils/PolygonCollider2DMaker.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Neighbouring triangles can list a shared side in opposite directions, as 0,1,2 and 0,2,3 do with
// 2->0 and 0->2. The hashes must agree too, or a hashed container would treat the two as different
// edges.
TEST(Edge2D, EqualInEitherDirectionWithTheSameHash) {
    const Edge2D e({0, 0}, {1, 0}), r({1, 0}, {0, 0});
    EXPECT_EQ(e, r);
    EXPECT_EQ(e.Hash(), r.Hash());
    EXPECT_FALSE(e == Edge2D({0, 0}, {2, 0}));
    EXPECT_EQ(Edge2D({1, 2}, {3, 4}).ToString(), "[1,2->3,4]");
}

TEST(PolygonOutline, CollinearPointsAreDropped) {
    // (1, 0) lies on the line from (0, 0) to (2, 0), so five points go in and the four corners
    // come out.
    const std::vector<Vector2> square{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_EQ(PolygonCollider2DMaker::CoordinatesCleaned(square).size(), 4u);
    EXPECT_TRUE(PolygonCollider2DMaker::CoordinatesCleaned({}).empty());
}

class PolygonMakerTest : public test::EngineFixture {
protected:
    // A flat mesh from quads (x0, y0, x1, y1), each two triangles, sharing corner vertices.
    Mesh* MakeMesh(const std::vector<Vector2>& vertices, const std::vector<uint32_t>& triangles) {
        std::vector<Vector3> v;
        for (Vector2 p : vertices) v.push_back({p.x, p.y, 0});
        mesh_.SetVertices(v);
        EXPECT_TRUE(mesh_.SetTriangles(triangles));
        return &mesh_;
    }
    PolygonCollider2DMaker* MakeMaker(Mesh* mesh) {
        Entity* e = Entity::Create("outline");
        e->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        collider_ = e->AddComponent<PolygonCollider2D>();
        auto* maker = e->AddComponent<PolygonCollider2DMaker>();
        StepFrames(1);  // the maker finds its filter and collider when started
        return maker;
    }
    Mesh mesh_;
    PolygonCollider2D* collider_ = nullptr;
};

TEST_F(PolygonMakerTest, AQuadGivesOnePathOfFourPoints) {
    // Both triangles use the diagonal 0-2, so it is no border; the four sides each belong to one
    // triangle.
    PolygonCollider2DMaker* maker = MakeMaker(MakeMesh({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3}));
    maker->CreatePolygon2DColliderPoints();
    ASSERT_EQ(collider_->PathCount(), 1);
    EXPECT_EQ(collider_->GetPath(0).size(), 4u);
}

TEST_F(PolygonMakerTest, AFrameWithAHoleGivesTwoPaths) {
    // Outer square 0..3 and inner square 1..2, the ring between them in eight triangles.
    const std::vector<Vector2> v{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
    // Inner edges such as 0-5 and 1-5 occur in two triangles. Those occurring once are 0-1, 1-2,
    // 2-3, 3-0 around the outside and 4-5, 5-6, 6-7, 7-4 around the hole, hence two paths of four
    // points.
    const std::vector<uint32_t> t{0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    PolygonCollider2DMaker* maker = MakeMaker(MakeMesh(v, t));
    maker->CreatePolygon2DColliderPoints();
    ASSERT_EQ(collider_->PathCount(), 2);
    EXPECT_EQ(collider_->GetPath(0).size(), 4u);
    EXPECT_EQ(collider_->GetPath(1).size(), 4u);
}

TEST_F(PolygonMakerTest, NoMeshLeavesTheColliderAlone) {
    PolygonCollider2DMaker* maker = MakeMaker(nullptr);
    // A count of three would be lost if the maker cleared the paths before noticing that there is
    // no mesh.
    collider_->SetPathCount(3);
    maker->CreatePolygon2DColliderPoints();
    EXPECT_EQ(collider_->PathCount(), 3);
}

}  // namespace
}  // namespace lh
