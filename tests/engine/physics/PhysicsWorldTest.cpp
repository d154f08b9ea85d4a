// Rigid bodies, kinematic pushers, transform sync, layers and continuous detection.
#include <gtest/gtest.h>

#include <cmath>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsStepper.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace lh::test {
namespace {

using RigidBodies = PhysicsFixture;

TEST_F(RigidBodies, FreeFallFollowsSemiImplicitEulerThenRestsOnTheFloor) {
    Floor();
    Entity* box = DynamicBox("Box", {0, 3, 0});
    Step(10);
    // v_n = -g n dt and y_n = y0 - g dt^2 n (n + 1) / 2 for n steps of v += g dt; y += v dt.
    const float g = 9.81f;
    // For n = 10 the factor n (n + 1) / 2 is 55. The fall is 9.81 * 55 / 3600, about 0.150, which
    // puts the box near y 2.850 with a speed of about -1.635.
    EXPECT_NEAR(box->GetTransform().Position().y, 3.0f - g * kDt * kDt * 55.0f, 1e-4f);
    EXPECT_NEAR(box->GetComponent<Rigidbody>()->Velocity().y, -g * kDt * 10.0f, 1e-4f);

    // Makes 180 steps, or 3 s, in all. The fall of 2.5 takes about 0.7 s, and the rest is time to
    // settle.
    Step(170);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f)
        << "a unit box rests with its centre half a unit up";
    EXPECT_NEAR(box->GetTransform().Position().x, 0.0f, 1e-3f);
    EXPECT_LT(box->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.05f);
    EXPECT_TRUE(Quaternion::Approximately(box->GetTransform().Rotation(), Quaternion::Identity(), 0.5f));
}

TEST_F(RigidBodies, KinematicBoxMovedEveryFramePushesTheBoxWithoutPassingOrLaunchingIt) {
    Floor();
    Entity* staff = DynamicBox("Staff", {0, 0.5f, 0});
    // The pusher's front face is at -1.5 and the staff's near face at -0.5, so they meet after
    // about 60 of the 180 frames and the other 120 are pushing.
    Entity* pusher = KinematicBox("Pusher", {-2.0f, 0.5f, 0}, {1, 1, 1});
    Step(30);  // settle
    float maxSpeed = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        // The frame moves the pusher (1 m/s); the fixed step that follows sees the motion.
        pusher->GetTransform().Translate({1.0f / 60.0f, 0, 0});
        Step();
        maxSpeed = std::max(maxSpeed, staff->GetComponent<Rigidbody>()->Velocity().Magnitude());
        float gap = staff->GetTransform().Position().x - pusher->GetTransform().Position().x;
        // Two unit boxes touch when their centres are 1 apart, so this allows an overlap of up to
        // 0.1 in any frame.
        ASSERT_GT(gap, 0.9f) << "frame " << frame << ": the pusher went into the box";
    }
    float pusherX = pusher->GetTransform().Position().x;
    float staffX = staff->GetTransform().Position().x;
    // 180 frames of 1/60 from -2 end at 1, whatever the staff does to the pusher.
    EXPECT_NEAR(pusherX, 1.0f, 1e-4f) << "a kinematic body follows its transform exactly";
    EXPECT_GT(staffX, pusherX + 0.95f) << "pushed ahead, not passed through";
    EXPECT_LT(staffX, pusherX + 1.3f) << "kept in contact, not launched";
    EXPECT_LT(maxSpeed, 2.0f) << "the box moves about as fast as the pusher";
    EXPECT_NEAR(staff->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(RigidBodies, KinematicSegmentRebuiltEveryFramePushesWithoutPassingThrough) {
    // A hand part: a kinematic box from point a to point b (centre z = length / 2, size z =
    // length), placed, turned and stretched every frame while the points sweep at 3 m/s.
    Floor();
    Entity* staff = DynamicBox("Staff", {0, 0.5f, 0});
    Entity* part = KinematicBox("Part", {-2, 0.25f, 0}, {0.3f, 0.5f, 1});
    auto* box = part->GetComponent<BoxCollider>();
    Step(30);
    float minGap = 1e9f;
    // At frame 30, t is 0.5, a is (-0.5, 0.25, -1.1) and b is (-0.45, 0.25, 1.15), so the box is
    // about 2.25 long.
    for (int frame = 0; frame < 60; ++frame) {
        float t = static_cast<float>(frame) / 60.0f;
        Vector3 a{-2.0f + 3.0f * t, 0.25f, -1.0f - 0.2f * t};
        Vector3 b{-2.0f + 3.0f * t + 0.1f * t, 0.25f, 1.0f + 0.3f * t};
        Vector3 f = b - a;
        part->GetTransform().SetPosition(a);
        // Turns the local z axis along the segment. With the entity at a, a centre half the length
        // ahead makes the box reach from a to b.
        part->GetTransform().SetForward(f);
        box->SetSize({0.3f, 0.5f, f.Magnitude()});
        box->SetCenter({0, 0, f.Magnitude() * 0.5f});
        Step();
        // The staff's near face (x - 0.5) against the part's front face (its centre x + 0.15).
        float partX = part->GetTransform().Position().x + 0.15f;
        // A negative gap is an overlap. The sweep moves 3 / 60 = 0.05 per step, so the limit of
        // 0.06 allows little more than one step of it.
        minGap = std::min(minGap, staff->GetTransform().Position().x - 0.5f - partX);
    }
    EXPECT_GT(minGap, -0.06f) << "the staff never ends up inside the part";
    EXPECT_GT(staff->GetTransform().Position().x, 0.6f) << "it was pushed along";
    EXPECT_LT(staff->GetComponent<Rigidbody>()->Velocity().Magnitude(), 5.0f) << "not launched";
    EXPECT_LT(staff->GetTransform().Position().y, 1.0f);
}

TEST_F(RigidBodies, KinematicPusherWakesASleepingBox) {
    Floor();
    Entity* staff = DynamicBox("Staff", {0, 0.5f, 0});
    // The gap between the faces is 1.6 - 1 = 0.6. Of the 1 unit the pusher travels, about 0.4 is
    // left to push the staff, which must end beyond 0.3.
    Entity* pusher = KinematicBox("Pusher", {-1.6f, 0.5f, 0});
    Step(300);
    // The pusher has not moved so far. If the box were still awake, the rest of the test would say
    // nothing about waking.
    ASSERT_TRUE(staff->GetComponent<Rigidbody>()->IsSleeping()) << "a box at rest falls asleep";
    for (int i = 0; i < 60; ++i) {
        pusher->GetTransform().Translate({1.0f / 60.0f, 0, 0});
        Step();
    }
    EXPECT_GT(staff->GetTransform().Position().x, 0.3f);
}

TEST_F(RigidBodies, TransformChangesReachBulletBeforeTheNextStepAndQuery) {
    Entity* wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    // No step comes before this query, so the query itself has to bring the collider into the
    // physics world's state. The near face is at -0.5, which is 4.5 from the origin of the ray.
    ASSERT_TRUE(physics_.Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // A teleport of a static collider is seen by the very next query.
    wall->GetTransform().SetPosition({2, 0, 0});
    ASSERT_TRUE(physics_.Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    // So is a change of size and of centre.
    wall->GetComponent<BoxCollider>()->SetSize({3, 1, 1});
    wall->GetComponent<BoxCollider>()->SetCenter({1, 0, 0});
    ASSERT_TRUE(physics_.Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f) << "centre x 2 + 1 - half size 1.5 = 1.5 from origin";

    // A pooled element placed while inactive is where it was put when it comes back.
    wall->SetActive(false);
    // An inactive entity's collider is out of reach of queries, though its transform and shape can
    // still be changed.
    EXPECT_FALSE(physics_.Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    wall->GetTransform().SetPosition({-1, 0, 0});
    wall->GetComponent<BoxCollider>()->SetCenter({0, 0, 0});
    wall->SetActive(true);
    ASSERT_TRUE(physics_.Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    // The size is still 3 on x, so the near face is at -1 - 1.5 = -2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    // The entity's world scale applies to the shape.
    wall->GetTransform().SetLocalScale({2, 2, 2});
    ASSERT_TRUE(physics_.Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    // The near face moves to -1 - 3 = -4, one unit from the ray's start.
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f) << "scaled half size 3 around x = -1";
}

// The hand moves a collider's centre and size every frame on bodies with one collider and with
// several; Bullet (seen through a ray) and GetBounds must both follow, and the entity must not.
TEST_F(RigidBodies, ColliderCentreAndSizeChangesReachTheBodyEveryFrame) {
    enum class Kind { Kinematic, Dynamic, TwoColliders };
    for (Kind kind : {Kind::Kinematic, Kind::Dynamic, Kind::TwoColliders}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Entity* e = kind == Kind::Kinematic ? KinematicBox("Body", {0, 0, 0}) : DynamicBox("Body", {0, 0, 0});
        // Without this the dynamic bodies would sink a little each step and the exact ray
        // distances below would fail.
        e->GetComponent<Rigidbody>()->SetUseGravity(false);
        BoxCollider* box = e->GetComponent<BoxCollider>();
        if (kind == Kind::TwoColliders) {
            // The second collider belongs to the same body through its parent. At z 10 it is out
            // of the way of the rays, which run at z 0.
            Entity* child = Entity::Create("Other", Entity::Options{.parent = &e->GetTransform()});
            child->GetTransform().SetLocalPosition({0, 0, 10});
            child->AddComponent<BoxCollider>();
        }
        Step(2);
        RaycastHit hit;
        for (int frame = 1; frame <= 4; ++frame) {
            // The centre goes through 2, 4, 6 and 8 while the unit box reaches only 0.5 to each
            // side, so a ray at the previous place must miss.
            const float x = 2.0f * static_cast<float>(frame);
            box->SetCenter({x, 0, 0});
            Step();
            ASSERT_TRUE(physics_.Raycast({x, 5, 0}, {0, -1, 0}, hit, 10)) << "frame " << frame;
            EXPECT_EQ(hit.collider, box);
            EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
            EXPECT_FALSE(physics_.Raycast({x - 2, 5, 0}, {0, -1, 0}, hit, 10)) << "the old place is empty";
            const Bounds b = box->GetBounds();
            EXPECT_TRUE(Vector3::Approximately(b.center, {x, 0, 0}, 1e-3f)) << b.center.x;
        }
        box->SetSize({1, 3, 1});
        Step();
        // The box is still at x 8 from the last frame; with a height of 3 its top is at 1.5, so
        // the ray travels 3.5.
        ASSERT_TRUE(physics_.Raycast({8, 5, 0}, {0, -1, 0}, hit, 10));
        EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
        EXPECT_NEAR(box->GetBounds().extents.y, 1.5f, 0.05f);
        EXPECT_TRUE(Vector3::Approximately(e->GetTransform().Position(), {0, 0, 0}, 1e-3f))
            << "moving a collider does not move its entity";
        // Removed at once, so that the rays of the next round cannot hit this body.
        World::DestroyImmediate(e);
    }
}

// The hand resizes and moves its colliders every frame, and staff fly through thin volumes:
// once warmed up, neither touches the heap.
TEST_F(RigidBodies, MovingCollidersAndSweptTriggersAllocateNothingInSteadyPlay) {
    Entity* hand = KinematicBox("Hand", {0, 1, 0});
    Entity* finger = Entity::Create("Finger", Entity::Options{.parent = &hand->GetTransform()});
    auto* fingerBox = finger->AddComponent<BoxCollider>();
    BoxCollider* palm = hand->GetComponent<BoxCollider>();
    StaticBox("Volume", {10, 0, 0}, {4, 0.05f, 4})->GetComponent<BoxCollider>()->SetTrigger(true);
    Entity* ball = Entity::Create("Ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto frame = [&](int i) {
        // t runs through 20 values from 0 to 0.95 and starts over, so the 40 warm-up frames go
        // through each shape twice before counting begins.
        const float t = static_cast<float>(i % 20) * 0.05f;
        palm->SetCenter({t, 0, 0});
        palm->SetSize({1 + t, 1, 1});
        finger->GetTransform().SetLocalPosition({0, 0, 1 + t});
        // The ball crosses the thin volume within one step every other frame, and waits away
        // from it in between: an entry and an exit each time, found by the sweep alone.
        const bool cross = i % 2 == 0;
        // At 30 m/s the ball moves 0.5 per step, from y 0.25 to -0.25. With a radius of 0.1 it is
        // clear of the volume, which spans -0.025 to 0.025, at both ends of the step.
        ball->GetTransform().SetPosition({10, cross ? 0.25f : 5.0f, 0});
        body->SetVelocity({0, cross ? -30.0f : 0.0f, 0});
        Step();
    };
    auto* counter = ball->AddComponent<TriggerCounter>();
    // Room for more than the 50 entries to come, so that the counter's own list does not grow
    // while allocations are counted.
    counter->others.reserve(100);
    for (int i = 0; i < 40; ++i) frame(i);
    bench::AllocationScope scope;
    for (int i = 40; i < 100; ++i) frame(i);
    EXPECT_EQ(scope.Count(), 0u);
    // The even frames from 0 to 98 cross the volume, warm-up included: 50 entries.
    EXPECT_EQ(counter->entered, 50);
    EXPECT_TRUE(fingerBox->IsInPhysicsWorld());
}

TEST_F(RigidBodies, TeleportedDynamicBodyKeepsFallingFromTheNewPlace) {
    Entity* box = DynamicBox("Box", {0, 10, 0});
    Step(5);
    // Moved in mid-fall. Even with the speed of all six steps, the next one drops it only 9.81 * 6
    // / 3600, about 0.016, so it must end between 19.9 and 20.
    box->GetTransform().SetPosition({5, 20, 0});
    Step(1);
    EXPECT_NEAR(box->GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_LT(box->GetTransform().Position().y, 20.0f);
    EXPECT_GT(box->GetTransform().Position().y, 19.9f);
}

TEST_F(RigidBodies, ChildCollidersMoveWithTheBodyOfTheirParent) {
    Floor();
    Entity* root = Entity::Create("Dumbbell");
    root->GetTransform().SetPosition({0, 2, 0});
    // The root has the body but no collider of its own; its shape comes from the two child
    // spheres.
    root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        Entity::Options o;
        o.parent = &root->GetTransform();
        Entity* end = Entity::Create("End", o);
        end->GetTransform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    Step(180);
    // Both spheres rest on the floor, so the root (centre of mass between them) is 0.5 up.
    EXPECT_NEAR(root->GetTransform().Position().y, 0.5f, 0.03f);
    std::vector<Collider*> found;
    physics_.OverlapSphere({1, 0.5f, 0}, 0.1f, found);
    // The other sphere is 2 units away, so only the right one is found. The index below depends on
    // this.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->AttachedRigidbody(), root->GetComponent<Rigidbody>());

    // Without the body the child colliders are static where they stand.
    root->GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(found[0]->AttachedRigidbody(), nullptr);
    float y = root->GetTransform().Position().y;
    Step(30);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().y, y);
}

TEST_F(RigidBodies, ReparentingAColliderUnderABodyAttachesIt) {
    Entity* body = DynamicBox("Body", {0, 5, 0});
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    Entity* loose = StaticBox("Loose", {3, 5, 0}, {1, 1, 1});
    // A step with the box still loose, so that it is already in the physics world as a static
    // collider when it changes parent.
    Step();
    loose->GetTransform().SetParent(&body->GetTransform());
    body->GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
    // 60 steps at 1 m/s without gravity carry the body 1 unit along z.
    Step(60);
    EXPECT_NEAR(loose->GetTransform().Position().z, 1.0f, 0.02f) << "moved with its new body";
    EXPECT_EQ(loose->GetComponent<BoxCollider>()->AttachedRigidbody(), body->GetComponent<Rigidbody>());
}

TEST_F(RigidBodies, SwitchingToKinematicStopsSimulationAndBack) {
    Entity* box = DynamicBox("Box", {0, 5, 0});
    Step(10);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    // Read after the switch, so that the 10 steps of falling do not count against the standstill.
    float y = box->GetTransform().Position().y;
    Step(30);
    EXPECT_FLOAT_EQ(box->GetTransform().Position().y, y) << "a kinematic body stays where its transform is";
    rb->SetKinematic(false);
    Step(30);
    // From rest, 30 steps fall 9.81 * 465 / 3600, about 1.27, so the limit of 0.5 does not depend
    // on any speed kept from before the switch.
    EXPECT_LT(box->GetTransform().Position().y, y - 0.5f);
}

TEST_F(RigidBodies, DragSlowsABodyDown) {
    Entity* box = DynamicBox("Box", {0, 0, 0});
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(1.0f);
    rb->SetVelocity({10, 0, 0});
    Step(60);
    // (1 - d)^dt per step with d = 1 - e^-1: e^-1 of the speed is left after one second.
    EXPECT_NEAR(rb->Velocity().x, 10.0f * std::exp(-1.0f), 0.05f);
}

TEST_F(RigidBodies, ForceModesChangeTheVelocityAsTheirUnitsSay) {
    // A 2 kg body without gravity, pushed with 10 of each unit for one step.
    struct Case {
        ForceMode mode;
        float expected;
    };
    // Force and Impulse are divided by the mass of 2, the other two are not; Force and
    // Acceleration also count for one step of 1/60 s. The speeds expected are about 0.083, 0.167,
    // 5 and 10.
    for (Case c : {Case{ForceMode::Force, 10.0f / 2.0f * kDt}, Case{ForceMode::Acceleration, 10.0f * kDt},
                   Case{ForceMode::Impulse, 10.0f / 2.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        Entity* e = DynamicBox("Box", {0, 0, 0});
        Rigidbody* rb = e->GetComponent<Rigidbody>();
        rb->SetMass(2.0f);
        rb->SetUseGravity(false);
        Step();
        rb->AddForce({10, 0, 0}, c.mode);
        // The velocity is read after a step because a force acts over the step that follows the
        // call.
        Step();
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // The next case puts its box in the same place, where a leftover one would collide with
        // it.
        World::DestroyImmediate(e);
    }
}

TEST_F(RigidBodies, ContinuousDetectionStopsAFastBodyThatDiscreteLetsThrough) {
    for (CollisionDetectionMode mode :
         {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
        Entity* wall = StaticBox("Wall", {5, 0, 0}, {0.1f, 4, 4});
        Entity* ball = Entity::Create("Ball");
        ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
        Rigidbody* rb = ball->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(mode);
        // The discrete ball stands at x 4 and then at x 6. With a radius of 0.1 it touches the
        // wall, which spans 4.95 to 5.05, at neither place, so only a sweep between them can find
        // the hit.
        rb->SetVelocity({120, 0, 0});  // 2 m per step against a 0.1 m wall
        Step(10);
        float x = ball->GetTransform().Position().x;
        if (mode == CollisionDetectionMode::Discrete)
            EXPECT_GT(x, 6.0f) << "a discrete body this fast skips the wall";
        else
            EXPECT_LT(x, 5.0f) << "a continuous body stops at the wall";
        World::DestroyImmediate(wall);
        World::DestroyImmediate(ball);
    }
}

TEST_F(RigidBodies, LayerMatrixKeepsIgnoredLayersApart) {
    Floor();
    LayerMatrix m;
    // Only the pair 8 and 9 is switched off; both layers still meet the floor on layer 0, and
    // layer 8 still meets itself.
    m.Set(8, 9, false);
    physics_.SetCollisionMatrix(m);
    Entity* low = DynamicBox("Low", {0, 0.5f, 0}, {1, 1, 1}, 8);
    // High starts straight above Low. If the pair still collided it would come to rest at y 1.5,
    // as Stacked does on Other.
    Entity* high = DynamicBox("High", {0, 3.0f, 0}, {1, 1, 1}, 9);
    Entity* other = DynamicBox("Other", {3, 0.5f, 0}, {1, 1, 1}, 8);
    Entity* stacked = DynamicBox("Stacked", {3, 3.0f, 0}, {1, 1, 1}, 8);
    Step(180);
    EXPECT_NEAR(high->GetTransform().Position().y, 0.5f, 0.05f)
        << "layer 9 falls through layer 8 to the floor";
    EXPECT_NEAR(low->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(stacked->GetTransform().Position().y, 1.5f, 0.05f) << "layer 8 on layer 8 stacks";
    (void)other;

    // Changing an entity's layer at run time re-filters it.
    high->SetLayer(8);
    // High and Low share the same space by now. Lifting High lets it come down on Low from above
    // instead of being pushed out of it.
    high->GetTransform().SetPosition({0, 3, 0});
    Step(120);
    EXPECT_NEAR(high->GetTransform().Position().y, 1.5f, 0.05f);
}

TEST_F(RigidBodies, BoxRestsOnATriangleMeshFloor) {
    Mesh mesh("Quad");
    Vector3 v[] = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // Two triangles that share the diagonal from corner 0 to corner 2. The diagonal runs under the
    // middle of the box, so the box rests across both.
    uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(v);
    mesh.SetTriangles(idx);
    Entity* ground = Entity::Create("Ground");
    ground->AddComponent<MeshCollider>()->SetMesh(&mesh);
    Entity* box = DynamicBox("Box", {0, 2, 0});
    Step(180);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(RigidBodies, MeshColliderWithoutMeshLogsOnceAndCollidesWithNothing) {
    CapturingLogSink log;
    Entity* ground = Entity::Create("Ground");
    ground->AddComponent<MeshCollider>();
    Entity* box = DynamicBox("Box", {0, 2, 0});
    Step(30);
    // A second run of steps, to show that the error is not logged again while the mesh is still
    // missing.
    Step(30);
    EXPECT_EQ(log.Count(LogLevel::Error, "no shape"), 1);
    // With nothing below to stop it, 60 steps take the box from y 2 to about -3.
    EXPECT_LT(box->GetTransform().Position().y, 0.0f);
}

TEST_F(RigidBodies, CapsuleStandsOnItsEndWithTheTotalHeight) {
    Floor();
    Entity* e = Entity::Create("Capsule");
    e->GetTransform().SetPosition({0, 3, 0});
    auto* capsule = e->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2.0f);
    RaycastHit hit;
    ASSERT_TRUE(physics_.Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The height includes the round ends: the top is at 3 + 1 = 4, and 10 - 4 = 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f) << "the top of a capsule of height 2 is 1 above its centre";
    // The query that follows must see the new axis without a step in between. The top is then at 3
    // + 0.25 = 3.25, which gives 6.75.
    capsule->SetDirection(0);
    ASSERT_TRUE(physics_.Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.75f, 1e-3f) << "lying along x, it is a radius high";
    CapturingLogSink log;
    capsule->SetDirection(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "direction"), 1);
    // Directions run from 0 to 2 for x, y and z; one outside is refused and the last good value
    // stays.
    EXPECT_EQ(capsule->Direction(), 0);
}

TEST_F(RigidBodies, RefusesANonPositiveMass) {
    CapturingLogSink log;
    Rigidbody* rb = DynamicBox("Box", {0, 0, 0})->GetComponent<Rigidbody>();
    rb->SetMass(0.0f);
    rb->SetMass(-2.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "mass must be positive"), 2);
    // Zero is refused like a negative mass, and the body keeps the 1 it started with.
    EXPECT_EQ(rb->Mass(), 1.0f);
}

TEST(PhysicsWorldLifetime, ComponentsEnabledBeforeThePhysicsWorldExistsJoinIt) {
    World w;
    w.MakeCurrent();
    // Uses a plain TEST because the fixture would already have a physics world. The collider below
    // has to be enabled with none present.
    ASSERT_FALSE(PhysicsWorld::HasCurrent());
    Entity* wall = Entity::Create("Wall");
    wall->AddComponent<BoxCollider>();
    {
        PhysicsWorld late;
        EXPECT_TRUE(PhysicsWorld::HasCurrent());
        // The constructor picks up colliders that are already enabled in the current scene world,
        // and no step is needed before the ray below finds them.
        EXPECT_EQ(late.ColliderCount(), 1u);
        RaycastHit hit;
        EXPECT_TRUE(late.Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    }
    // The wall outlives the physics world, so the world's destructor has to clear both the current
    // pointer and the collider's link to it.
    EXPECT_FALSE(PhysicsWorld::HasCurrent());
    EXPECT_FALSE(wall->GetComponent<BoxCollider>()->IsInPhysicsWorld())
        << "the world let go of it when it went";
}

// Counts its steps; may remove itself or another stepper from the world while it steps.
struct CountingStepper : PhysicsStepper {
    int steps = 0;
    // Null removes nothing. It is cleared after its first use, so a removal happens in one step
    // only.
    PhysicsStepper* removeOnStep = nullptr;
    void PhysicsStep(PhysicsWorld& world, float) override {
        ++steps;
        if (removeOnStep) world.RemoveStepper(removeOnStep);
        removeOnStep = nullptr;
    }
};

TEST_F(RigidBodies, AStepperRemovedWhileSteppingNeverMakesAnotherMissItsStep) {
    // Each case: which of three steppers the first removes during the first step.
    for (int removed : {0, 1, 2}) {
        SCOPED_TRACE(removed);
        PhysicsWorld physics;
        CountingStepper s[3];
        for (CountingStepper& c : s) physics.AddStepper(&c);
        // The step counts must come out as 1, 2, 2 when the first removes itself, 2, 0, 2 for the
        // second and 2, 2, 0 for the third. A loop that closed the gap at once and still moved on
        // would skip the second stepper when the first goes, and give 1, 1, 2.
        s[0].removeOnStep = &s[removed];
        physics.Step(kDt);
        physics.Step(kDt);
        for (int i = 0; i < 3; ++i) {
            // The first steps once before it goes; one removed by it before its turn never steps.
            const int expected = i == removed ? (i == 0 ? 1 : 0) : 2;
            EXPECT_EQ(s[i].steps, expected) << "stepper " << i;
        }
        // The steppers are destroyed before the world, so it must not keep pointers to them. One
        // of them is already out, so removing a stepper twice must do nothing.
        for (CountingStepper& c : s) physics.RemoveStepper(&c);
    }
}

}  // namespace
}  // namespace lh::test
