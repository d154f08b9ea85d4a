/*
 * Compares mesh data with geometry worked out by hand: size, area, winding and normals of the
 * built-in shapes, then the input checks and storage of Mesh, then what filters and renderers make
 * of a mesh. The first tests need little more than a Mesh, while those on RendererBoundsTest build
 * entities in the fixture's engine and read the result back through components. Indices are taken
 * three at a time, and Cross(b - a, c - a) points to a triangle's front. A shared shape is one
 * object per type, so the test that edits a shape does so on a filter's own copy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Adds up half the length of each triangle's cross product, which is its area: the unit quad gives
// 0.5 + 0.5 = 1. The bound is written t + 2 < size because size - 2 would wrap round on an empty
// list.
double SurfaceArea(const Mesh& m) {
    double area = 0;
    const auto& v = m.Vertices();
    const auto& i = m.Indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3)
        area += 0.5 * Vector3::Cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]).Magnitude();
    return area;
}

TEST(PrimitiveMeshTest, ShapesHaveTheirSizeAreaAndOutwardFrontFaces) {
    const float pi = Mathf::PI;
    struct Case {
        PrimitiveType type;
        Vector3 size;
        // The round shapes have radius 0.5. The cylinder is two discs of pi * 0.25 plus a side of
        // pi * 2, about 7.85; the capsule is one whole sphere, pi, plus a side of height 1, again
        // pi.
        double area;       // analytic surface area
        double tolerance;  // relative, for the faceted round shapes
        bool closed;
    } cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, 6.0, 1e-6, true},
        {PrimitiveType::Sphere, {1, 1, 1}, pi, 0.02, true},
        {PrimitiveType::Cylinder, {1, 2, 1}, 2 * pi * 0.25 + pi * 2, 0.02, true},
        {PrimitiveType::Capsule, {1, 2, 1}, pi + pi * 1.0, 0.02, true},
        {PrimitiveType::Plane, {10, 0, 10}, 100.0, 1e-6, false},
        {PrimitiveType::Quad, {1, 1, 0}, 1.0, 1e-6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PrimitiveMesh::Name(c.type)));
        auto mesh = PrimitiveMesh::Create(c.type);
        EXPECT_EQ(mesh->Validate(), "");
        EXPECT_TRUE(Vector3::Approximately(mesh->GetBounds().Size(), c.size, 1e-5f));
        EXPECT_TRUE(Vector3::Approximately(mesh->GetBounds().center, Vector3::Zero(), 1e-5f));
        EXPECT_NEAR(SurfaceArea(*mesh), c.area, c.area * c.tolerance);
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto& idx = mesh->Indices();
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(mesh->Uvs().size(), v.size());
        int badWinding = 0, inward = 0;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vector3 face = Vector3::Cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
            // The sum of the corner normals stands for the side the triangle should face. Testing
            // <= 0 also counts a triangle without area, whose cross product is zero.
            if (Vector3::Dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0) ++badWinding;
            Vector3 centroid = (v[idx[t]] + v[idx[t + 1]] + v[idx[t + 2]]) / 3.0f;
            // The centroid works as an outward direction because the closed shapes are convex and
            // centred on the origin. The plane and the quad contain the origin, so their product
            // would be zero and they are left out.
            if (c.closed && Vector3::Dot(face, centroid) <= 0) ++inward;
        }
        EXPECT_EQ(badWinding, 0) << "the front face (clockwise corners) is the side the normals point to";
        EXPECT_EQ(inward, 0) << "closed shapes face outwards";
        for (const Vector3& nn : n) EXPECT_NEAR(nn.Magnitude(), 1.0f, 1e-4f);
    }
    // None yields an empty mesh, not a null pointer.
    EXPECT_EQ(PrimitiveMesh::Create(PrimitiveType::None)->VertexCount(), 0);
    EXPECT_EQ(PrimitiveMesh::Shared(PrimitiveType::Sphere), PrimitiveMesh::Shared(PrimitiveType::Sphere));
}

// The shared shapes are made once, by whichever engine asks first, and serve every engine of the
// process: one made after the first asker is gone still finds them through its filters.
TEST(PrimitiveMeshTest, SharedShapesServeEveryEngineOfTheProcess) {
    test::TempDir temp;
    // The engine is destroyed at the end of each pass, so the second one starts only after the
    // first is gone.
    for (const char* run : {"first", "second"}) {
        SCOPED_TRACE(run);
        EngineConfig config;
        config.contentDir = temp.Path() + "/content";
        config.saveDir = temp.Path() + "/" + run;
        Engine engine(config);
        for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Quad}) {
            auto* filter = Entity::Create("Shape")->AddComponent<MeshFilter>();
            filter->SetPrimitive(type);
            // Two null pointers would pass this comparison, which is why the next line checks for
            // null as well.
            EXPECT_EQ(filter->GetMesh(), PrimitiveMesh::Shared(type)) << PrimitiveMesh::Name(type);
            EXPECT_NE(filter->GetMesh(), nullptr);
        }
    }
}

TEST(MeshDataTest, QuadFacesTheCameraThatLooksAlongForward) {
    auto quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    for (const Vector3& n : quad->Normals()) EXPECT_EQ(n, Vector3::Back());
    // Only positions and indices are copied over, so the normals compared below come from the
    // winding alone.
    Mesh m;
    m.SetVertices(quad->Vertices());
    m.SetTriangles(quad->Indices());
    m.RecalculateNormals();
    for (const Vector3& n : m.Normals()) EXPECT_TRUE(Vector3::Approximately(n, Vector3::Back(), 1e-6f));
}

TEST(MeshDataTest, BadAttributesAndIndicesAreRejectedWithTheirPosition) {
    CapturingLogSink log;
    Mesh m("Cone");
    const Vector3 verts[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetVertices(verts);
    const uint32_t good[] = {0, 2, 1};
    ASSERT_TRUE(m.SetTriangles(good));
    const uint32_t outOfRange[] = {0, 1, 2, 0, 2, 7};
    EXPECT_FALSE(m.SetTriangles(outOfRange));
    // The position counts from zero through the whole list, not within a triangle: the 7 in {0, 1,
    // 2, 0, 2, 7} is at 5.
    EXPECT_EQ(log.Count(LogLevel::Error, "Mesh \"Cone\": SetTriangles index 7 at position 5"), 1);
    const uint32_t notTriangles[] = {0, 1};
    EXPECT_FALSE(m.SetTriangles(notTriangles));
    EXPECT_EQ(m.Indices().size(), 3u) << "a rejected list leaves the triangles as they were";
    const Vector3 twoNormals[] = {{0, 0, 1}, {0, 0, 1}};
    EXPECT_FALSE(m.SetNormals(twoNormals));
    EXPECT_EQ(log.Count(LogLevel::Error, "SetNormals has 2 entries for 3 vertices"), 1);
    // Shrinking the vertices below what the triangles use drops them, loudly.
    const Vector3 two[] = {{0, 0, 0}, {1, 0, 0}};
    // The kept triangle 0, 2, 1 needs vertex 2, but two vertices leave only 0 and 1.
    m.SetVertices(two);
    EXPECT_TRUE(m.Indices().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "triangles dropped"), 1);
    EXPECT_EQ(m.Validate(), "");
}

TEST(MeshDataTest, RebuildingEveryFrameReusesStorage) {
    Mesh m;
    std::vector<Vector3> verts(64);
    std::vector<uint32_t> idx(90, 0);
    m.SetVertices(verts);
    m.SetTriangles(idx);
    // The addresses are taken after the first fill, when the storage has its full size. They stay
    // the same only if Clear keeps the capacity and the setters copy into it.
    const Vector3* vp = m.Vertices().data();
    const uint32_t* ip = m.Indices().data();
    for (int frame = 0; frame < 5; ++frame) {
        verts[0].x = static_cast<float>(frame);
        m.Clear();
        m.SetVertices(verts);
        m.SetTriangles(idx);
    }
    EXPECT_EQ(m.Vertices().data(), vp);
    EXPECT_EQ(m.Indices().data(), ip);
    // The last frame wrote x = 4 into vertex 0, so this shows that the bounds follow the new data
    // and are not left from an earlier fill.
    EXPECT_FLOAT_EQ(m.GetBounds().Max().x, 4.0f);
}

class RendererBoundsTest : public test::EngineFixture {};

TEST_F(RendererBoundsTest, WorldBoundsFollowTheTransform) {
    Entity* e = Entity::Create("Box");
    e->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    auto* r = e->AddComponent<MeshRenderer>();
    e->GetTransform().SetPosition({5, 0, 0});
    e->GetTransform().SetLocalScale({2, 1, 1});
    e->GetTransform().SetEulerAngles({0, 45, 0});
    Bounds b = r->WorldBounds();
    // A 2 x 1 x 1 box turned 45 degrees about y spans (2 + 1) / sqrt(2) in x and z.
    const float half = 1.5f / std::sqrt(2.0f);
    EXPECT_TRUE(Vector3::Approximately(b.center, {5, 0, 0}, 1e-5f));
    // Extents are half sizes: a span of 3 / sqrt(2), about 2.12, gives about 1.06. The y extent
    // stays 0.5 because the turn is about y.
    EXPECT_TRUE(Vector3::Approximately(b.extents, {half, 0.5f, half}, 1e-5f));

    // A filter without a mesh must still leave the renderer able to answer, with bounds of no
    // size.
    e->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    EXPECT_EQ(r->WorldBounds().Size(), Vector3::Zero());
}

TEST_F(RendererBoundsTest, OwnMeshStartsAsACopyOfTheSharedOne) {
    Entity* e = Entity::Create("Rope");
    auto* f = e->AddComponent<MeshFilter>();
    f->SetPrimitive(PrimitiveType::Quad);
    Mesh& own = f->OwnMesh();
    EXPECT_NE(&own, PrimitiveMesh::Shared(PrimitiveType::Quad));
    EXPECT_EQ(own.VertexCount(), 4);
    // Emptying the own mesh does not make the filter fall back: it goes on returning that mesh
    // until SetOwnMesh(nullptr) below drops it.
    own.Clear();
    EXPECT_EQ(f->GetMesh(), &own);
    EXPECT_EQ(PrimitiveMesh::Shared(PrimitiveType::Quad)->VertexCount(), 4) << "the shared mesh is untouched";
    f->SetOwnMesh(nullptr);
    EXPECT_EQ(f->GetMesh(), PrimitiveMesh::Shared(PrimitiveType::Quad));
}

TEST_F(RendererBoundsTest, BlendShapeWeightsMixOffsetsByPercent) {
    Mesh face("Face");
    const Vector3 verts[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    face.SetVertices(verts);
    const uint32_t tri[] = {0, 2, 1};
    face.SetTriangles(tri);
    const Vector3 smile[] = {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    const Vector3 blink[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, -4}};
    ASSERT_TRUE(face.AddBlendShape("Smile", smile));
    ASSERT_TRUE(face.AddBlendShape("Blink", blink));
    EXPECT_EQ(face.BlendShapeIndex("Blink"), 1);

    Entity* e = Entity::Create("Head");
    auto* r = e->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(&face);
    EXPECT_EQ(r->DrawnMesh(), &face) << "no weights: the mesh as modelled";
    r->SetBlendShapeWeight(0, 50);
    r->SetBlendShapeWeight(1, 25);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 50);
    const Mesh* drawn = r->DrawnMesh();
    ASSERT_NE(drawn, &face);
    // Each weight scales its shape's offset as a percentage: 50% of (0, 2, 0) moves vertex 1 from
    // (1, 0, 0) to (1, 1, 0), and 25% of (0, 0, -4) moves vertex 2 from (0, 1, 0) to (0, 1, -1).
    EXPECT_TRUE(Vector3::Approximately(drawn->Vertices()[1], {1, 1, 0}, 1e-6f));
    EXPECT_TRUE(Vector3::Approximately(drawn->Vertices()[2], {0, 1, -1}, 1e-6f));
    EXPECT_EQ(drawn->Indices().size(), 3u);

    CapturingLogSink log;
    // With two shapes the valid indices are 0 and 1. Both the setter and the getter log an index
    // outside them, and the getter then returns 0.
    r->SetBlendShapeWeight(2, 10);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(-1), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "index 2 is out of range (the mesh has 2 blend shapes)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "index -1 is out of range"), 1);
}

}  // namespace
}  // namespace lh
