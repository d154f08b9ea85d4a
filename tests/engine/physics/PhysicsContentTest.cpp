// Physics components set from content, and the 2D data layer.
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RegisterPhysicsContent.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace lh::test {
namespace {

// Loads physics components from scene JSON and reads the values back through the components, then
// checks the path storage of the 2D polygon collider by itself. The fixture registers the physics
// types before a scene is loaded, because the loader finds a component by its type name. One test
// follows a good scene into the physics world with a ray, another checks that a bad value is
// reported with its place in the document.
class PhysicsContent : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The registry is global and this runs for each test of the fixture, so registering the
        // same types again must be harmless.
        RegisterPhysicsContent(TypeRegistry::Global());
    }
};

TEST_F(PhysicsContent, SceneSetsColliderAndBodyFields) {
    Json scene = Json::parse(R"({"scene": "P", "objects": [
      {"name": "Volume", "transform": {"position": [0, 0, 0]},
       "components": [{"type": "BoxCollider", "size": [4, 0.5, 4], "center": [0, 1, 0], "isTrigger": true}]},
      {"name": "Staff", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 2},
                      {"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "collisionDetectionMode": "Continuous",
                       "drag": 0.5}]},
      {"name": "Flat", "components": [{"type": "PolygonCollider2D", "isTrigger": true,
                                       "paths": [[[0, 0], [1, 0], [1, 1]], [[2, 2], [3, 2], [3, 3], [2, 3]]]},
                                      {"type": "Rigidbody2D", "velocity": [1, 2], "angularVelocity": 90,
                                       "isKinematic": true}]}
    ]})");
    LoadResult r = SceneLoader::LoadJson(world_, scene, "p.json");
    // Stops here on failure, since the lines below dereference what the scene should have created.
    ASSERT_TRUE(r.IsOk()) << r.Error();
    auto* box = world_.FindEntity("Volume")->GetComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), Vector3(4, 0.5f, 4));
    EXPECT_EQ(box->Center(), Vector3(0, 1, 0));
    EXPECT_TRUE(box->IsTrigger());
    auto* capsule = world_.FindEntity("Staff")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule->Height(), 1.5f);
    EXPECT_EQ(capsule->Direction(), 2);
    auto* rb = world_.FindEntity("Staff")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->Mass(), 2.5f);
    EXPECT_TRUE(rb->IsKinematic());
    EXPECT_EQ(rb->GetCollisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_FLOAT_EQ(rb->Drag(), 0.5f);
    auto* poly = world_.FindEntity("Flat")->GetComponent<PolygonCollider2D>();
    ASSERT_EQ(poly->PathCount(), 2);
    EXPECT_EQ(poly->GetPath(1).size(), 4u);
    // A triangle and a quad: 3 + 4 = 7 points over both paths.
    EXPECT_EQ(poly->TotalPointCount(), 7);
    EXPECT_TRUE(poly->IsTrigger());
    auto* rb2 = world_.FindEntity("Flat")->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb2->Velocity(), Vector2(1, 2));
    EXPECT_FLOAT_EQ(rb2->AngularVelocity(), 90.0f);
    EXPECT_TRUE(rb2->IsKinematic());
    // The content lists the collider before the body, so the link must also hold when the body
    // arrives second.
    EXPECT_EQ(poly->AttachedRigidbody(), rb2);

    // The loaded colliders are in the physics world as loaded.
    RaycastHit hit;
    // No step has run yet. The ray also passes over Volume, whose top is at 1 + 0.25 = 1.25, but
    // the capsule's top at 3.3 is nearer and must be the one returned.
    ASSERT_TRUE(physics_.Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_NEAR(hit.distance, 6.7f, 1e-3f) << "a z capsule of radius 0.3 at y 3";
}

TEST_F(PhysicsContent, BadFieldValuesNameTheirPath) {
    Json scene = Json::parse(R"({"scene": "P", "objects": [
      {"name": "Staff", "components": [{"type": "Rigidbody", "collisionDetectionMode": "Sometimes"}]}]})");
    LoadResult r = SceneLoader::LoadJson(world_, scene, "p.json");
    ASSERT_FALSE(r.IsOk());
    // The path reads from the document root: first object, its first component, then the field.
    EXPECT_NE(r.Error().find("/objects/0/components/0/collisionDetectionMode"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("Sometimes"), std::string::npos) << r.Error();
}

TEST(PolygonCollider2DPaths, PathsAreSetAndReadByIndexWithErrorsOutOfRange) {
    World w;
    // Entity::Create takes no world, so one must be current before the first entity is made.
    w.MakeCurrent();
    auto* poly = Entity::Create("P")->AddComponent<PolygonCollider2D>();
    CapturingLogSink log;
    // Makes two empty paths; the test fills only the second, and reading the empty first one is
    // not an error.
    poly->SetPathCount(2);
    Vector2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    poly->SetPath(1, square);
    EXPECT_EQ(poly->GetPath(0).size(), 0u);
    ASSERT_EQ(poly->GetPath(1).size(), 4u);
    EXPECT_EQ(poly->GetPath(1)[2], Vector2(1, 1));
    // Index 2 is one past the end: the result is empty and the first of the three errors is
    // logged. The negative index and the negative count below give the other two.
    EXPECT_TRUE(poly->GetPath(2).empty());
    poly->SetPath(-1, square);
    poly->SetPathCount(-3);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(poly->PathCount(), 2);
    // Shrinking drops the paths at the end. Path 1 held the only 4 points, so the total falls to
    // 0.
    poly->SetPathCount(1);
    EXPECT_EQ(poly->TotalPointCount(), 0);
}

}  // namespace
}  // namespace lh::test
