/*
 * Turns a capsule collider into the two end points and radius of a physics query, and zeroes the
 * motion of bodies. Both public overlap calls go through one helper, which takes the mask as a
 * pointer so that null can mean no mask was given.
 */
#include "framework/utils/PhysicsExtensions.h"

#include "engine/physics/PhysicsWorld.h"

namespace lh::Extensions {

namespace {

std::vector<Collider*> Overlap(const CapsuleCollider& collider, const LayerMask* layerMask) {
    Vector3 axis;
    axis[collider.Direction()] = 1.0f;
    // The ends are the centres of the round caps, hence the radius taken off: height 2 and radius
    // 0.5 put them 0.5 either side of the centre.
    const float offset = collider.Height() * 0.5f - collider.Radius();
    const Transform& t = collider.GetTransform();
    const Vector3 point0 = t.TransformPoint(collider.Center() - axis * offset);
    const Vector3 point1 = t.TransformPoint(collider.Center() + axis * offset);
    std::vector<Collider*> found;
    PhysicsWorld& physics = PhysicsWorld::Current();
    if (layerMask)
        physics.OverlapCapsule(point0, point1, collider.Radius(), found, *layerMask);
    else
        physics.OverlapCapsule(point0, point1, collider.Radius(), found);
    return found;
}

}  // namespace

std::vector<Collider*> OverlapCapsule(const CapsuleCollider& collider) { return Overlap(collider, nullptr); }

std::vector<Collider*> OverlapCapsule(const CapsuleCollider& collider, LayerMask layerMask) {
    return Overlap(collider, &layerMask);
}

void ResetVelocity(Rigidbody& body) {
    body.SetVelocity(Vector3::Zero());
    body.SetAngularVelocity(Vector3::Zero());
}

void ResetVelocity(Rigidbody2D& body) {
    body.SetVelocity(Vector2::Zero());
    body.SetAngularVelocity(0.0f);
}

}  // namespace lh::Extensions
