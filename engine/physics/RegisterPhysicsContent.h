#pragma once
// Content registration of the physics components, so that content files can set their fields.
namespace lh {

class TypeRegistry;

/// Registers Collider (fields isTrigger, center), BoxCollider (size), SphereCollider (radius),
/// CapsuleCollider (radius, height, direction), MeshCollider (mesh), Rigidbody (mass,
/// isKinematic, useGravity, drag, angularDrag, collisionDetectionMode, velocity,
/// angularVelocity), Collider2D (isTrigger, offset), PolygonCollider2D (paths) and Rigidbody2D
/// (velocity, angularVelocity, isKinematic).
void RegisterPhysicsContent(TypeRegistry& registry);

}  // namespace lh
