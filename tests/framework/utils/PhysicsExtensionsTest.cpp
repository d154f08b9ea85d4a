/*
 * Checks two physics helpers: a capsule overlap query that takes its shape from a placed collider,
 * and the reset that stops a moving body in 3D and in 2D. The overlap test surrounds one rotated,
 * scaled and offset capsule with small boxes, each placed to reveal a particular mistake in the
 * segment, the radius or the layer mask.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "framework/utils/PhysicsExtensions.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

namespace X = Extensions;

class PhysicsExtensionsTest : public test::EngineFixture {
protected:
    // Each box reaches 0.1 from its position along every axis, which decides whether it touches
    // the capsule.
    Collider* Box(const char* name, const Vector3& position, int layer = 0) {
        Entity* e = Entity::Create(name, {.layer = layer});
        e->GetTransform().SetPosition(position);
        BoxCollider* box = e->AddComponent<BoxCollider>();
        box->SetSize({0.2f, 0.2f, 0.2f});
        return box;
    }
    static bool Has(const std::vector<Collider*>& found, const Collider* c) {
        return std::find(found.begin(), found.end(), c) != found.end();
    }
};

TEST_F(PhysicsExtensionsTest, OverlapCapsuleUsesTheCollidersOwnPlacedSegment) {
    // Along local x, turned to run along world y, centred 1 above its entity: the segment runs
    // from (0, -0.5, 0) to (0, 2.5, 0) in the world, scaled by 2 (the radius is not).
    Entity* probe = Entity::Create("Probe");
    probe->GetTransform().SetEulerAngles({0, 0, 90});
    probe->GetTransform().SetLocalScale({2, 2, 2});
    auto* capsule = probe->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetHeight(2.5f);  // offset 1.25 - 0.5 = 0.75, times scale 2 = 1.5 each way
    capsule->SetRadius(0.5f);
    // The centre is in local space: 0.5 along x, doubled by the scale and turned by 90 degrees,
    // ends up at (0, 1, 0).
    capsule->SetCenter({0.5f, 0, 0});
    Collider* top = Box("Top", {0, 2.9f, 0});          // inside the top cap (2.5 + 0.5)
    Collider* beyond = Box("Beyond", {0, 3.2f, 0});     // above it
    // The nearest face is at x = 0.7, outside the radius of 0.5. A radius wrongly scaled to 1
    // would reach it.
    Collider* side = Box("Side", {0.8f, 0.5f, 0});      // beside the segment, outside the radius
    Collider* other = Box("OtherLayer", {0, -0.8f, 0}, 9);  // inside the bottom cap
    StepFrames(1);

    const std::vector<Collider*> all = X::OverlapCapsule(*capsule);
    EXPECT_TRUE(Has(all, capsule)) << "a capsule overlaps itself";
    EXPECT_TRUE(Has(all, top));
    EXPECT_TRUE(Has(all, other));
    EXPECT_FALSE(Has(all, beyond));
    EXPECT_FALSE(Has(all, side));
    // Every bit except 9 is set, so only the box on layer 9 drops out while the top one is still
    // found.
    const std::vector<Collider*> masked = X::OverlapCapsule(*capsule, ~(1u << 9));
    EXPECT_TRUE(Has(masked, top));
    EXPECT_FALSE(Has(masked, other));
}

TEST_F(PhysicsExtensionsTest, ResetVelocityStopsBothKindsOfBody) {
    Entity* e = Entity::Create("Body");
    e->AddComponent<BoxCollider>();
    auto* body = e->AddComponent<Rigidbody>();
    // Both velocities start non-zero so that the reset has something to clear.
    body->SetVelocity({1, 2, 3});
    body->SetAngularVelocity({4, 5, 6});
    X::ResetVelocity(*body);
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    EXPECT_EQ(body->AngularVelocity(), Vector3::Zero());

    auto* flat = Entity::Create("Flat")->AddComponent<Rigidbody2D>();
    flat->SetVelocity({1, 2});
    flat->SetAngularVelocity(30);
    X::ResetVelocity(*flat);
    EXPECT_EQ(flat->Velocity(), Vector2::Zero());
    EXPECT_EQ(flat->AngularVelocity(), 0.0f);
}

}  // namespace
}  // namespace lh
