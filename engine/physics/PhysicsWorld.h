#pragma once
// The 3D physics world over Bullet: rigid bodies, colliders, triggers, casts and overlaps.
// One per engine. Colliders and rigid bodies register with the current physics world when
// they are enabled and leave it when disabled; the world builds their Bullet objects lazily,
// in SyncTransforms, which every step and every query runs first.
//
// A fixed step (Step) runs, in this order:
//   1. SyncTransforms: transform and collider changes made by code reach Bullet
//   2. StepRope: every registered PhysicsStepper (the rope solvers)
//   3. StepRigid: Bullet's step; dynamic bodies write their poses to their transforms
//   4. DispatchTriggers: trigger entries and exits found in this step are sent to the
//      components of both colliders' entities (OnTriggerEntered / OnTriggerExited). A dynamic
//      body that moved further than its own thickness in the step is swept against the
//      triggers between its poses, so a fast body never crosses a thin volume unreported: it
//      enters in that step and leaves in the next.
// The engine calls Step once per fixed step, after the components' OnPhysicsStep.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ContextPart.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

class btDiscreteDynamicsWorld;

namespace lh {

class Collider;
class Rigidbody;
class PhysicsStepper;

class PhysicsWorld {
public:
    /// Casts longer than this (world units) are cut to it.
    static constexpr float kMaxQueryDistance = 10000.0f;

    /// Becomes the current physics world if there is none. Colliders and bodies already live
    /// in the current scene world are registered at once.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine context's physics world (made current last, else made last, of the
    /// context's live ones); asserts when there is none.
    static PhysicsWorld& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // --- Settings -----------------------------------------------------------------------
    /// Metres per second squared; (0, -9.81, 0) by default.
    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);
    /// The global setting for queries made with QueryTriggerInteraction::UseGlobal (true by default).
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    const LayerMatrix& CollisionMatrix() const { return matrix_; }
    /// Replaces the layer collision matrix; pairs that no longer collide are dropped.
    void SetCollisionMatrix(const LayerMatrix& matrix);
    /// Reads the physics keys of the project settings object: "layerCollisions" (see
    /// LayerMatrix::FromJson), "gravity" ([x, y, z]) and "queriesHitTriggers" (bool). Absent
    /// keys leave the setting as it is. Returns "" or a message naming the faulty key; nothing
    /// is applied when there is a fault.
    [[nodiscard]] std::string ApplyProjectSettings(const nlohmann::json& project);

    // --- Stepping -----------------------------------------------------------------------
    /// One fixed step of `dt` seconds (1/60 typically): SyncTransforms, StepRope, StepRigid,
    /// DispatchTriggers.
    void Step(float dt);
    /// Brings Bullet up to date with the transforms and collider settings. Cheap when nothing
    /// changed; run by Step and by every query.
    void SyncTransforms();
    void StepRope(float dt);
    void StepRigid(float dt);
    void DispatchTriggers();
    /// Tells the steppers where rendering stands between the last two steps (0..1). The
    /// engine calls it once per frame after the fixed steps.
    void Interpolate(float alpha);

    void AddStepper(PhysicsStepper* stepper);
    void RemoveStepper(PhysicsStepper* stepper);

    // --- Queries (world space; `direction` need not be unit length) ----------------------
    /// The nearest hit along the ray within maxDistance. A ray that starts inside a collider
    /// does not hit that collider.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kMaxQueryDistance, LayerMask layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray crosses, one hit each, nearest first; returns the count. `hits`
    /// is cleared first and keeps its storage.
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = kMaxQueryDistance, LayerMask layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest collider a sphere of `radius` meets when moved from `origin` along
    /// `direction` for maxDistance. Colliders the sphere overlaps at the start count, at 0.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = kMaxQueryDistance, LayerMask layerMask = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider that sphere meets, one hit each, nearest first; returns the count.
    int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                      std::vector<RaycastHit>& hits, float maxDistance = kMaxQueryDistance,
                      LayerMask layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> SphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction, float maxDistance = kMaxQueryDistance,
        LayerMask layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the capsule whose segment runs from point0 to
    /// point1, each once, in creation order. `out` is cleared first; returns the count.
    int OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                       std::vector<Collider*>& out, LayerMask layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                      LayerMask layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                   std::vector<Collider*>& out, LayerMask layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- Inspection -------------------------------------------------------------------------
    size_t ColliderCount() const;
    size_t RigidbodyCount() const;
    /// Collider pairs currently touching where at least one is a trigger.
    size_t TriggerPairCount() const;
    /// The Bullet world, for engine/rope's collision queries only.
    btDiscreteDynamicsWorld& BulletWorld();

    // --- Registration (called by the components) -------------------------------------------
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

private:
    struct Impl;
    ContextCurrent<PhysicsWorld>* home_ = &ContextPart<ContextCurrent<PhysicsWorld>>::Get();
    bool TriggersFor(QueryTriggerInteraction q) const;
    void Sync(bool beforeStep);
    Rigidbody* FindBody(Collider& c) const;
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& b);
    void RebuildBody(Rigidbody& b);
    void RefreshOffsets(Rigidbody& b);
    void AddSweptTriggerPairs();
    void UpdateMass(Rigidbody& b);
    void UpdateSettings(Rigidbody& b);

    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    LayerMatrix matrix_;
};

}  // namespace lh
