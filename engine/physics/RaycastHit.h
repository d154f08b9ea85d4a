#pragma once
// The result of a ray or sphere cast, and how a query treats trigger colliders.
#include "engine/core/Vector3.h"

namespace lh {

class Collider;
class Rigidbody;
class Transform;

/// One hit of a cast. The pointers are for immediate use: they stay valid until the collider is
/// disabled or destroyed; store a Ref<> to keep one across frames.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The transform of the collider's own entity.
    Transform* transform = nullptr;
    /// The body that moves the collider, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// World point on the collider's surface. For a collider that already overlaps a sphere
    /// cast's start, a point of that overlap.
    Vector3 point;
    /// Unit surface normal at `point`, pointing out of the collider towards the caster. For a
    /// collider that overlaps a sphere cast's start, the reverse of the cast direction.
    Vector3 normal;
    /// World units along the cast direction to the hit; 0 for a collider overlapping the start.
    float distance = 0.0f;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< PhysicsWorld::QueriesHitTriggers() decides
    Ignore,     ///< never
    Collide,    ///< always
};

}  // namespace lh
