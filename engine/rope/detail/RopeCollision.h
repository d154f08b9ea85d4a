#pragma once
// Rope particles against the colliders of the physics world: candidates come from Bullet's
// broadphase, contacts from closed-form closest points on Bullet's shapes (boxes, spheres,
// capsules, triangle meshes, compounds of these). Once per step; the solver then keeps every
// contact as a moving plane through its substeps. Internal to engine/rope.
#include <cstdint>
#include <span>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace lh {
class Collider;
class PhysicsWorld;
}  // namespace lh

namespace lh::detail {

struct ColliderSlot {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    Collider* collider = nullptr;
    btTransform pose;  // pose of the shape at the start of the step (meshes)
    btTransform inverse;
    // The same pose as axes and origin, and the primitive's dimensions.
    Vector3 origin, axisX, axisY, axisZ;
    Vector3 halfExtents;  // box
    float radius = 0.0f;  // sphere, capsule
    float halfHeight = 0.0f;
    int axis = 1;  // capsule
    Kind kind = Kind::Box;
    Vector3 aabbMin, aabbMax;      // padded by the motion of the step
    Vector3 linear, angular, com;  // motion of the body over the step
    int layer = 0;
    bool moving = false;
};

struct ColliderContact {
    int particle = -1;  // index into the arrays given to Detect
    int slot = -1;
    Vector3 normal;    // out of the collider
    Vector3 point;     // on the surface at the start of the step
    Vector3 velocity;  // of the surface at that point
    float sunk = 0.0f;  // how far the solver lets the particle stay inside this step (point moved in by it)
};

class RopeCollision {
public:
    RopeCollision();

    /// Collects colliders around the particles and the contacts of every particle within
    /// reach of them. The arrays hold one entry per particle, in the same order.
    void Detect(PhysicsWorld& world, std::span<const Vector3> positions, std::span<const Vector3> velocities,
                std::span<const float> radii, std::span<const uint32_t> masks, const Vector3& gravity,
                float dt, float margin);
    void Clear();

    std::vector<ColliderSlot> slots;
    std::vector<ColliderContact> contacts;

private:
    void AddObject(const btCollisionObject* object, float dt);
    void AddSlot(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
                 Collider* collider, const btVector3& linear, const btVector3& angular, const btVector3& com,
                 float dt);
    void Collide(int slot, int particle, const Vector3& center, float radius, float reach);
    void CollideMesh(int slot, int particle, const Vector3& center, float radius, float reach);

    std::vector<const btCollisionObject*> candidates_;
};

}  // namespace lh::detail
