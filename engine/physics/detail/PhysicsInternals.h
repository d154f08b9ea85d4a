#pragma once
// The physics world's bookkeeping for each registered collider and rigid body, and the tag
// every Bullet object it adds carries as its user pointer. Internal to engine/physics and
// engine/rope (the rope reads colliders through the tags).
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace lh {
class Collider;
class Rigidbody;
}  // namespace lh

namespace lh::detail {

/// What a Bullet collision object added by the physics world stands for.
struct ObjectTag {
    /// The collider of a collider's own object, or the one collider of a single-collider body.
    Collider* collider = nullptr;
    /// The body of a rigid-body object (also of a trigger object that rides on a body).
    Rigidbody* body = nullptr;
    /// The layer used for filtering (the collider's entity, or the body's for body shapes).
    int layer = 0;
    /// A body object whose shape is a compound of several colliders.
    bool compound = false;
};

struct ColliderProxy {
    std::unique_ptr<btCollisionShape> shape;
    /// The collider's own object when it is static, a trigger or a mesh; else null (its shape
    /// is then part of the attached body).
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    Rigidbody* attached = nullptr;
    /// World scale the shape was built for.
    Vector3 scale{1, 1, 1};
    /// Pose of the shape relative to the attached body's entity (rotation and translation).
    Vector3 localPosition;
    Quaternion localRotation;
    uint64_t seenVersion = ~0ull;
    uint64_t chain = 0;    // fingerprint of the ancestors when the attachment was last found
    int index = -1;        // in the world's collider list
    int childIndex = -1;   // in the attached body's compound
    bool trigger = false;  // the trigger flag the Bullet objects were made for
    bool shapeDirty = true;
    bool poseDirty = true;
    bool attachDirty = true;
    bool inWorld = false;  // `object` is in the Bullet world
    bool reportedMissingShape = false;
};

struct BodyProxy {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    ObjectTag tag;
    /// Colliders attached to this body (triggers included), in the order they attached.
    std::vector<Collider*> colliders;
    /// Pose of the Bullet body relative to the entity: the single collider's pose, or the
    /// compound's centre of mass.
    Vector3 offsetPosition;
    Quaternion offsetRotation;
    uint64_t seenVersion = ~0ull;
    int index = -1;
    bool structureDirty = true;
    bool massDirty = true;
    bool poseDirty = true;
    /// A collider's local pose or a compound child's size changed: the offset (and the
    /// compound's child poses) are refreshed in place at the next sync.
    bool offsetsDirty = false;
    bool settingsDirty = true;
    bool aabbStale = false;  // moved, broadphase box not refreshed yet
    /// The pose the last rigid step started from, for sweeping fast bodies against triggers.
    btTransform sweepFrom = btTransform::getIdentity();
    bool sweepFromValid = false;
    bool inWorld = false;
};

/// The collider a Bullet hit names: the object's own collider, or for a compound body the
/// child at `childIndex`. Null for objects the physics world did not add.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);
/// Whether the object is one the physics world added and a query with `mask` may see.
bool LayerAccepts(const btCollisionObject* object, uint32_t mask);

}  // namespace lh::detail
