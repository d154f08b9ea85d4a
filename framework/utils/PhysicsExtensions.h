#pragma once
// Extensions on physics components: the overlap of a capsule collider's own shape, and bodies
// brought to rest. Main thread only; the queries ask PhysicsWorld::Current().
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Layers.h"

namespace lh::Extensions {

/// Every collider overlapping the capsule of `collider` (itself included), on the query layers
/// of the engine (all of them) or of `layerMask`; trigger colliders as the physics world's global
/// setting says. The segment's ends are the collider's centre ± half its height less its radius
/// along its direction, placed by its transform; the radius is taken unscaled.
std::vector<Collider*> OverlapCapsule(const CapsuleCollider& collider);
std::vector<Collider*> OverlapCapsule(const CapsuleCollider& collider, LayerMask layerMask);

/// Velocity and angular velocity to zero.
void ResetVelocity(Rigidbody& body);
void ResetVelocity(Rigidbody2D& body);

}  // namespace lh::Extensions
