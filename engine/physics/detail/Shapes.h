#pragma once
// Bullet shapes the colliders and queries refit in place, so that a collider whose size
// changes every frame (the hand's boxes) allocates nothing. Internal to engine/physics.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace lh::detail {

/// Half extents are clamped to this so that a box or capsule never degenerates.
inline constexpr float kMinShapeExtent = 1e-4f;

/// Sets a box's half extents, keeping its margin inside the box (the outer size is exact).
void RefitBox(btBoxShape& box, const btVector3& halfExtents);

/// A capsule along axis 0, 1 or 2 whose radius and half height (of the straight part) can be
/// refitted; Bullet's capsule keeps its margin equal to its radius, which a plain scaling of
/// the shape would not maintain.
class RefitCapsule : public btCapsuleShape {
public:
    RefitCapsule(int axis, btScalar radius, btScalar halfHeight);
    void Refit(btScalar radius, btScalar halfHeight);
};

/// A static triangle mesh that owns copies of its vertex and index arrays; null when there is
/// no triangle.
std::unique_ptr<btCollisionShape> MakeMeshShape(std::vector<float> vertices, std::vector<int> indices);

}  // namespace lh::detail
