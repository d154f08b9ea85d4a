/*
 * Holds a collider's settings and its link to the physics world, which it joins on enable and
 * leaves on disable or destruction. Setters only store values and raise flags on the proxy; the
 * world picks them up at its next sync, which AttachedRigidbody and GetBounds force before they
 * read.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsInternals.h"
#include "engine/scene/Transform.h"

namespace lh {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    // The world compares the flag with the one its objects were made for at the next sync.
}

void Collider::SetCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    if (proxy_) proxy_->poseDirty = true;
}

void Collider::MarkShapeDirty() {
    if (proxy_) proxy_->shapeDirty = true;
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (world_) world_->SyncTransforms();
    return proxy_ ? proxy_->attached : nullptr;
}

bool Collider::IsInPhysicsWorld() const { return world_ != nullptr; }

Bounds Collider::GetBounds() const {
    Bounds b(GetTransform().Position(), Vector3::Zero());
    if (!world_) return b;
    world_->SyncTransforms();
    const detail::ColliderProxy& p = *proxy_;
    if (!p.shape) return b;
    btTransform pose;
    if (p.object) {
        pose = p.object->getWorldTransform();
    } else if (p.attached && p.attached->Proxy() && p.attached->Proxy()->body) {
        // Where Bullet has the shape, not where it was asked to be: a stale offset shows here.
        const detail::BodyProxy& bp = *p.attached->Proxy();
        pose = bp.body->getWorldTransform();
        // The child's transform is relative to the body, so it multiplies on the right: an
        // unrotated body at x = 10 with a child at x = 2 puts the shape at x = 12. An index
        // outside the compound leaves the body's own pose.
        if (bp.compound && p.childIndex >= 0 && p.childIndex < bp.compound->getNumChildShapes())
            pose = pose * bp.compound->getChildTransform(p.childIndex);
    } else {
        return b;
    }
    btVector3 mn, mx;
    p.shape->getAabb(pose, mn, mx);
    b.SetMinMax(detail::FromBt(mn), detail::FromBt(mx));
    return b;
}

void Collider::OnEnable() {
    // Without a current world the collider stays unregistered, and GetBounds gives a zero box at
    // the entity's position.
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().Register(*this);
}

void Collider::OnDisable() {
    // Leaves the world it joined, which need not be the current one any more.
    if (world_) world_->Unregister(*this);
}

}  // namespace lh
