/*
 * Exercises the scene helpers for ragdolls, limb targets, shape key frames, a line-of-sight mesh
 * and texture scrolling on real entities inside the engine fixture. Some tests call the component
 * directly, while others step frames and look at what it left in a mesh or material. Where a
 * component reads its settings on activation, the entity is created inactive, filled in and only
 * then switched on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ShaderProperty.h"
#include "framework/utils/HumanoidIK.h"
#include "framework/utils/LineOfSight.h"
#include "framework/utils/RagdollRestore.h"
#include "framework/utils/ShapeKeyAnimaitonSequence.h"
#include "framework/utils/UVScrollers.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class ContentHelpersTest : public test::EngineFixture {};

// Walks the ragdoll through a refused restore, a save and both restores, then the switches that
// skip the root. The root's and the arm's bodies are added before RagdollRestore3D, and both are
// counted straight after.
TEST_F(ContentHelpersTest, RagdollRestoresPosesWithOrWithoutItsRoot) {
    Entity* root = Entity::Create("ragdoll");
    root->AddComponent<BoxCollider>();
    root->AddComponent<Rigidbody>();
    Entity* arm = Entity::Create("arm", {.parent = &root->GetTransform()});
    arm->AddComponent<BoxCollider>();
    arm->AddComponent<Rigidbody>();
    auto* ragdoll = root->AddComponent<RagdollRestore3D>();
    ASSERT_EQ(ragdoll->bodies().size(), 2u);

    CapturingLogSink log;
    ragdoll->RestoreWithRoot();
    EXPECT_EQ(log.Count(LogLevel::Error, "before any Save"), 1) << "restore before save is refused with a message";

    root->GetTransform().SetLocalPosition({1, 0, 0});
    arm->GetTransform().SetLocalPosition({0, 2, 0});
    ragdoll->Save();
    root->GetTransform().SetLocalPosition({5, 5, 5});
    arm->GetTransform().SetLocalPosition({7, 7, 7});
    // Only the arm goes back to its saved (0, 2, 0); the root keeps (5, 5, 5), so a body can be
    // reposed where it now lies. The full restore that follows brings the root back too.
    ragdoll->RestoreWithoutRoot();
    EXPECT_EQ(arm->GetTransform().LocalPosition(), (Vector3{0, 2, 0}));
    EXPECT_EQ(root->GetTransform().LocalPosition(), (Vector3{5, 5, 5}));
    ragdoll->RestoreWithRoot();
    EXPECT_EQ(root->GetTransform().LocalPosition(), (Vector3{1, 0, 0}));

    ragdoll->SetKinematicWithoutRoot(true);
    EXPECT_TRUE(arm->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(root->GetComponent<Rigidbody>()->IsKinematic());
    ragdoll->SetIsTriggerWithoutRoot(true);
    EXPECT_TRUE(arm->GetComponent<BoxCollider>()->IsTrigger());
    EXPECT_FALSE(root->GetComponent<BoxCollider>()->IsTrigger());
}

TEST_F(ContentHelpersTest, HumanoidIKPinsItsLimbsOnlyWhileActive) {
    Entity* body = Entity::Create("body");
    auto* animator = body->AddComponent<Animator>();
    auto* ik = body->AddComponent<HumanoidIK>();
    Entity* target = Entity::Create("target");
    target->GetTransform().SetPosition({1, 2, 3});
    ik->bodyParts.push_back({AvatarIKGoal::RightHand, &target->GetTransform()});
    // The callback is invoked by hand, so no animation pass is needed. While active it writes
    // weight 1 and the target's position; after DeactivateIK the next call must write weight 0, or
    // the hand would stay pinned.
    ik->OnAnimatorIK(0);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), (Vector3{1, 2, 3}));
    ik->DeactivateIK();
    ik->OnAnimatorIK(0);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
}

TEST_F(ContentHelpersTest, ShapeKeyFramesAreNamedAndTheirTimesNeverNegative) {
    // Inactive at first, so the frames and the negative time are in place before activation names
    // the frames from 1 and raises -2 to 0.
    Entity* e = Entity::Create("blob", {.active = false});
    auto* seq = e->AddComponent<ShapeKeyAnimaitonSequence>();
    seq->frames.resize(2);
    seq->frames[1].animationTime = -2.0f;
    seq->animateOnStart = false;
    e->SetActive(true);
    EXPECT_EQ(seq->frames[0].name, "Frame 1");
    EXPECT_EQ(seq->frames[1].name, "Frame 2");
    EXPECT_EQ(seq->frames[1].animationTime, 0.0f);
}

TEST_F(ContentHelpersTest, LineOfSightFansOutOverItsAngleWithoutObstacles) {
    Entity* eye = Entity::Create("eye");
    eye->AddComponent<MeshFilter>();
    auto* los = eye->AddComponent<LineOfSight>();
    los->viewAngle = 90.0f;
    los->meshResolution = 0.1f;  // 9 steps: 10 rays
    los->viewRadius = 2.0f;
    StepFrames(1);
    const Mesh* mesh = los->viewMesh();
    ASSERT_NE(mesh, nullptr);
    // One vertex for each of the 10 rays plus the shared centre makes 11, and each pair of
    // neighbouring rays spans one triangle, giving 9.
    EXPECT_EQ(mesh->VertexCount(), 11);
    EXPECT_EQ(mesh->TriangleCount(), 9);
    // With nothing in the way, a ray's end lies at the full view radius.
    EXPECT_NEAR(mesh->Vertices()[1].Magnitude(), 2.0f, 1e-4);
}

// Content values that would ask for a huge number of rays a frame (or an unspecified count) are
// held to the fan's limits; the frame ends and the mesh stays sound.
TEST_F(ContentHelpersTest, LineOfSightHoldsOutlandishResolutionsToItsLimits) {
    Entity* eye = Entity::Create("eye");
    eye->AddComponent<MeshFilter>();
    auto* los = eye->AddComponent<LineOfSight>();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float angle, resolution;
        int iterations;
        int maxVertices;
    };
    // The vertex limit is the step count plus 2: one ray more than there are steps, and the
    // centre. A huge or infinite resolution is held to MaxSteps, while an infinite or NaN angle or
    // a NaN resolution must give an empty mesh. The last case has an ordinary fan of 9 steps but
    // an iteration count that would stall the frame if it were taken literally.
    const Case cases[] = {
        {90.0f, 1000.0f, 4, LineOfSight::MaxSteps + 2},
        {360.0f, 1e9f, 4, LineOfSight::MaxSteps + 2},
        {3e38f, 3e38f, 4, LineOfSight::MaxSteps + 2},
        {90.0f, inf, 4, LineOfSight::MaxSteps + 2},
        {inf, 1.0f, 4, 0},
        {90.0f, nan, 4, 0},
        {nan, 1.0f, 4, 0},
        {90.0f, 0.1f, 2000000000, 11},
    };
    // A first frame runs so that viewMesh() exists before the loop uses it.
    StepFrames(1);
    ASSERT_NE(los->viewMesh(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " x " + std::to_string(c.resolution));
        // Emptied first, so the vertices counted below come from this case's frame and not from
        // the one before.
        los->viewMesh()->Clear();
        los->viewAngle = c.angle;
        los->meshResolution = c.resolution;
        los->edgeResolveIterations = c.iterations;
        StepFrames(1);
        EXPECT_LE(los->viewMesh()->VertexCount(), c.maxVertices);
        for (const Vector3& v : los->viewMesh()->Vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
    }
}

TEST_F(ContentHelpersTest, SharedScrollerLeavesItsMaterialAsFound) {
    Material material;
    const int id = ShaderProperty::PropertyToId("_MainTex");
    material.SetTextureOffset(id, {0.25f, 0});
    // Created inactive so that the material and speed are set before the scroller starts.
    Entity* e = Entity::Create("belt", {.active = false});
    auto* scroller = e->AddComponent<SharedUVScroller>();
    scroller->material = &material;
    scroller->scrollSpeed = {1, 0};
    e->SetActive(true);
    StepFrames(30);
    // At a speed of 1 per second the offset has moved on from 0.25 by more than 0.35.
    EXPECT_GT(material.GetTextureOffset(id).x, 0.6f);
    // The material can be used by other objects, so destroying the scroller must put the starting
    // offset back. This also happens while the local material is still alive.
    World::DestroyImmediate(e);
    EXPECT_EQ(material.GetTextureOffset(id).x, 0.25f);
}

}  // namespace
}  // namespace lh
