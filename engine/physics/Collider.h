#pragma once
// The base of the 3D colliders. A collider takes part in the physics world while it is
// active and enabled. It moves with the rigid body on its entity or its nearest ancestor;
// without one it is static. A trigger collider has no contact response: other colliders
// pass through it and both sides are told when they start and stop touching.
//
// Dimensions are in the entity's local units; the entity's world scale applies. Changes made
// here, and to the transforms, reach the physics world before its next step and before any
// query (PhysicsWorld::SyncTransforms).
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace lh {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderProxy;
}

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    /// May change at run time; a collider that stops being a trigger while inside one leaves it.
    void SetTrigger(bool trigger);
    /// Centre of the shape in the entity's local space.
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);

    /// The rigid body that moves this collider, or nullptr when it is static (or not in a
    /// physics world).
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider is registered with a physics world.
    bool IsInPhysicsWorld() const;
    /// The world-space box around the collider as the physics world has it (synced first);
    /// a zero box at the entity's position when the collider is not in a physics world.
    Bounds GetBounds() const;

    /// The physics world's bookkeeping (engine/physics and engine/rope only); null when the
    /// collider is not in a physics world.
    detail::ColliderProxy* Proxy() const { return proxy_.get(); }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

    /// Makes the shape for the given world scale; the caller owns it. Null when the collider
    /// has nothing to collide with (a mesh collider without a mesh).
    virtual btCollisionShape* CreateShape(const Vector3& scale) const = 0;
    /// Refits a shape made by CreateShape in place (no allocation); false when it must be
    /// made anew instead.
    virtual bool RefitShape(btCollisionShape& shape, const Vector3& scale) const = 0;
    /// Volume for the given scale, used to place the centre of mass of several colliders.
    virtual float Volume(const Vector3& scale) const = 0;
    /// False for kinds that cannot move with a body (triangle meshes stay static).
    virtual bool CanMoveWithBody() const { return true; }
    /// Subclasses call this after a dimension changed.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector3 center_;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<detail::ColliderProxy> proxy_;
};

}  // namespace lh
