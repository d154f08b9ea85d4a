/*
 * Brings Bullet's world in line with the scene before it is queried or stepped, then writes
 * simulated poses back to the entities. A sync visits the colliders first, which refit or replace
 * their shapes and leave dirty flags on the body they belong to; the bodies then act on those
 * flags, from a full rebuild down to a plain pose update. Transform versions tell what moved, and
 * the write-back records the new version so that a body's own motion is not taken for a teleport.
 * A step runs sync, steppers, rigid step and trigger dispatch in that order.
 */
#include "engine/physics/PhysicsWorld.h"
// SyncTransforms (colliders: attachment, shape, pose; then bodies: structure, pose), stepping
// and pose write-back. See the section index in PhysicsWorld.cpp.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace lh {

// --- SyncTransforms ------------------------------------------------------------------------------

namespace {

// Pose of a collider's shape relative to its body's entity (rigid part only; scale is in the shape).
void LocalPose(const Transform& bodyT, const Transform& colT, const Vector3& scaledCenter, Vector3& pos,
               Quaternion& rot) {
    if (&bodyT == &colT) {
        // Exact for the usual case, so that a body's own collider never looks moved.
        pos = scaledCenter;
        rot = Quaternion::Identity();
        return;
    }
    // Both poses are in world space, so the body's is divided out. Body at (10,0,0), collider
    // entity at (10,2,0), neither rotated, scaled centre (0,1,0): the local position is (0,3,0).
    Quaternion inv = Quaternion::Inverse(bodyT.Rotation());
    Quaternion cr = colT.Rotation();
    rot = (inv * cr).Normalized();
    pos = inv * (colT.Position() + cr * scaledCenter - bodyT.Position());
}

// Tolerates rounding: recomputing a local pose from world poses gives slightly different values as
// the body moves. The absolute dot product treats q and -q as equal, since they are the same
// rotation.
bool SamePose(const Vector3& p0, const Quaternion& q0, const Vector3& p1, const Quaternion& q1) {
    return Vector3::Approximately(p0, p1, 1e-6f) && std::fabs(Quaternion::Dot(q0, q1)) >= 1.0f - 1e-7f;
}

}  // namespace

// Walks up from the collider's own entity to the nearest body registered with this world; bodies
// of other worlds are passed over. Colliders that cannot move with a body get null and are treated
// as static.
Rigidbody* PhysicsWorld::FindBody(Collider& c) const {
    if (!c.CanMoveWithBody()) return nullptr;
    for (Entity* e = &c.GetEntity(); e; e = e->Parent())
        if (auto* rb = e->GetComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
    return nullptr;
}

// Updates one collider in a fixed order: attachment, scale, shape, trigger state, its own Bullet
// object, then pose. Later steps read what earlier ones set, and changes that concern a body are
// only flagged on its proxy for SyncBody to act on.
void PhysicsWorld::SyncCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderProxy& p = *c.proxy_;
    const Transform& t = c.GetTransform();
    uint64_t version = t.Version();
    bool moved = version != p.seenVersion;
    bool objectDirty = false;

    // Which body moves the collider changes only with the chain of ancestors (re-parenting);
    // a cheap fingerprint of that chain spares a component search on every move.
    uint64_t chain = 0;
    if (moved || p.attachDirty)
        for (const Transform* a = t.Parent(); a; a = a->Parent())
            chain = chain * 1099511628211ull + reinterpret_cast<uintptr_t>(a);
    // attachDirty forces the search even with the same ancestors, as when one of them gains a
    // body, which leaves the chain unchanged.
    if (p.attachDirty || (moved && chain != p.chain)) {
        p.chain = chain;
        Rigidbody* want = FindBody(c);
        if (want != p.attached) {
            if (p.attached) {
                BodyProxy& old = *p.attached->proxy_;
                old.colliders.erase(std::remove(old.colliders.begin(), old.colliders.end(), &c),
                                    old.colliders.end());
                old.structureDirty = true;
            }
            p.attached = want;
            p.childIndex = -1;
            if (want) {
                want->proxy_->colliders.push_back(&c);
                want->proxy_->structureDirty = true;
            }
            p.poseDirty = true;
            objectDirty = true;
        }
        p.attachDirty = false;
    }
    if (moved) {
        Vector3 s = t.LossyScale();
        if (!(s == p.scale)) {
            p.scale = s;
            p.shapeDirty = true;
        }
    }
    // A collider without a shape tries once and logs once; after that it tries again only when
    // shapeDirty is set.
    if (p.shapeDirty || (!p.shape && !p.reportedMissingShape)) {
        if (p.shape && c.RefitShape(*p.shape, p.scale)) {
            if (p.inWorld) m.world.updateSingleAabb(p.object.get());
            if (p.attached && !p.trigger) {
                p.attached->proxy_->massDirty = true;
                // A compound caches its children's boxes and centre of mass.
                if (p.attached->proxy_->compound) p.attached->proxy_->offsetsDirty = true;
            }
        } else {
            std::unique_ptr<btCollisionShape> shape(c.CreateShape(p.scale));
            if (!shape) {
                if (!p.reportedMissingShape)
                    Log::Error("Collider has no shape to collide with (a mesh collider without a mesh?)", &c);
                p.reportedMissingShape = true;
            } else {
                shape->setUserPointer(&c);
                p.reportedMissingShape = false;
            }
            // Bullet may still point at the old shape through this collider's object or a body's
            // compound, so it is only parked here; Sync frees it after the bodies have been
            // rebuilt.
            if (p.shape) m.retired.push_back(std::move(p.shape));
            p.shape = std::move(shape);
            objectDirty = true;
            if (p.attached) p.attached->proxy_->structureDirty = true;
        }
        p.shapeDirty = false;
    }
    if (p.trigger != c.isTrigger_) {
        p.trigger = c.isTrigger_;
        objectDirty = true;
        if (p.attached) p.attached->proxy_->structureDirty = true;
    }

    // Own object: static colliders, meshes and triggers (riding on a body or not).
    bool wantObject = p.shape && (!p.attached || p.trigger);
    int layer = c.GetEntity().Layer() & 31;
    // Bullet takes an object's group and mask when it is added, so a layer change means removing
    // and re-adding it. A solid collider riding a body has no object here; it is part of the
    // body's shape.
    if (objectDirty || wantObject != p.inWorld || (p.inWorld && layer != p.tag.layer)) {
        if (p.inWorld) {
            // Sleeping bodies do not notice that their support is gone, so they are woken before
            // it is removed. Triggers support nothing and are skipped.
            if (!p.object->isStaticOrKinematicObject() || p.object->hasContactResponse())
                WakeAround(m.world, *p.object);
            m.world.removeCollisionObject(p.object.get());
            p.inWorld = false;
        }
        if (wantObject) {
            if (!p.object) p.object = std::make_unique<btCollisionObject>();
            btCollisionObject& o = *p.object;
            o.setCollisionShape(p.shape.get());
            o.setUserPointer(&p.tag);
            p.tag.layer = layer;
            p.tag.body = p.attached;
            int flags = o.getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            flags |=
                p.attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o.setCollisionFlags(flags);
            o.setFriction(0.6f);
            btTransform pose = RigidPose(t) * btTransform(btQuaternion::getIdentity(),
                                                          ToBt(Vector3::Scale(p.scale, c.center_)));
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            m.world.addCollisionObject(&o, GroupOf(layer), static_cast<int>(matrix_.Mask(layer)));
            // Resting bodies stop testing against sleeping statics; riding triggers never sleep.
            o.forceActivationState(p.attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            p.inWorld = true;
            if (o.hasContactResponse()) WakeAround(m.world, o);
            moved = false;  // placed just now
            p.poseDirty = p.attached != nullptr && !p.trigger;
        }
    }

    if (moved || p.poseDirty) {
        Vector3 scaledCenter = Vector3::Scale(p.scale, c.center_);
        if (p.inWorld) {
            btCollisionObject& o = *p.object;
            btTransform pose = RigidPose(t) * btTransform(btQuaternion::getIdentity(), ToBt(scaledCenter));
            bool wakes = o.isStaticObject() && o.hasContactResponse();
            // Bodies are woken around the old place, where they may lose support, and again around
            // the new one after the move, where they may now be touched.
            if (wakes) WakeAround(m.world, o);
            o.setWorldTransform(pose);
            o.setInterpolationWorldTransform(pose);
            m.world.updateSingleAabb(&o);
            if (wakes) WakeAround(m.world, o);
        }
        if (p.attached && !p.trigger) {
            Vector3 pos;
            Quaternion rot;
            LocalPose(p.attached->GetTransform(), t, scaledCenter, pos, rot);
            // Without this check rounding noise would flag the offsets as the body moved, and the
            // pose update that follows would keep waking it.
            if (!SamePose(pos, rot, p.localPosition, p.localRotation)) {
                p.localPosition = pos;
                p.localRotation = rot;
                // Refitted in place at the body's sync: the hand moves its colliders every frame.
                p.attached->proxy_->offsetsDirty = true;
            }
        }
        p.poseDirty = false;
    }
    p.seenVersion = version;
}

// Kinematic bodies get mass 0, which Bullet treats as immovable by forces. A body without solid
// colliders gets an inertia equal to its mass on each axis, so torque still turns it at a finite
// rate.
void PhysicsWorld::UpdateMass(Rigidbody& b) {
    BodyProxy& p = *b.proxy_;
    btRigidBody& rb = *p.body;
    if (b.isKinematic_) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));  // Bullet marks a massless body static too
    } else {
        btVector3 inertia(b.mass_, b.mass_, b.mass_);
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape != &impl_->emptyShape) {
            // The compound's inertia is computed from its cached bounds, so these must be fresh.
            if (p.compound) p.compound->recalculateLocalAabb();
            shape->calculateLocalInertia(b.mass_, inertia);
        }
        rb.setMassProps(b.mass_, inertia);
    }
    rb.updateInertiaTensor();
    p.massDirty = false;
}

// With drag 2 and a step of 0.02 s, e^(-2 * 0.02) = 0.961 of the velocity remains after the step.
// Must run once the body has its shape, because the continuous-detection limits are measured on
// it.
void PhysicsWorld::UpdateSettings(Rigidbody& b) {
    BodyProxy& p = *b.proxy_;
    btRigidBody& rb = *p.body;
    // Drag d removes about d * dt of the velocity per step, as Bullet's (1 - damping)^dt does
    // with damping = 1 - e^-d.
    rb.setDamping(1.0f - std::exp(-b.drag_), 1.0f - std::exp(-b.angularDrag_));
    if (b.useGravity_ && !b.isKinematic_) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity_));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    if (b.detectionMode_ == CollisionDetectionMode::Continuous &&
        rb.getCollisionShape() != &impl_->emptyShape) {
        btVector3 mn, mx;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = (mx - mn) * 0.5f;
        // Half extents (1, 0.1, 0.5) give thin = 0.1, so sweeping starts beyond 0.05 of motion
        // with a sphere of radius 0.08. The floor keeps a flat shape from ending up with a zero
        // threshold, which turns sweeping off.
        btScalar thin = std::max<btScalar>(std::min({ext.x(), ext.y(), ext.z()}), 1e-3f);
        // Sweep once the body moves more than half its thinnest extent in a step.
        rb.setCcdMotionThreshold(thin * 0.5f);
        rb.setCcdSweptSphereRadius(thin * 0.8f);
    } else {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
    }
    p.settingsDirty = false;
}

// Rebuilds a body's shape from its colliders and re-adds it to the world, after a change of
// structure or layer. The btRigidBody itself is kept when there is one. SyncCollider must have run
// first, since local poses, scales and shapes are read from the collider proxies.
void PhysicsWorld::RebuildBody(Rigidbody& b) {
    Impl& m = *impl_;
    BodyProxy& p = *b.proxy_;
    const Transform& t = b.GetTransform();
    int layer = b.GetEntity().Layer() & 31;
    btVector3 linear = ToBt(b.velocity_), angular = ToBt(b.angularVelocity_);
    if (p.body) {  // the body keeps its motion through a rebuild
        linear = p.body->getLinearVelocity();
        angular = p.body->getAngularVelocity();
    }
    // Taken out before the shape is swapped, so that contacts and pairs built on the old shape are
    // dropped.
    if (p.inWorld) m.world.removeRigidBody(p.body.get());
    p.inWorld = false;

    // The solid colliders make the body's shape: one directly, several in a compound around
    // their volume-weighted centre.
    m.solids.clear();
    for (Collider* c : p.colliders)
        if (!c->proxy_->trigger && c->proxy_->shape) m.solids.push_back(c);
    btCollisionShape* shape = &m.emptyShape;
    p.tag.collider = nullptr;
    p.tag.compound = false;
    p.offsetPosition = Vector3::Zero();
    p.offsetRotation = Quaternion::Identity();
    if (m.solids.size() == 1) {
        ColliderProxy& cp = *m.solids[0]->proxy_;
        shape = cp.shape.get();
        p.offsetPosition = cp.localPosition;
        p.offsetRotation = cp.localRotation;
        p.tag.collider = m.solids[0];
        p.compound.reset();
    } else if (m.solids.size() > 1) {
        Vector3 com;
        float total = 0.0f;
        for (Collider* c : m.solids) {
            // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 12 / 4 = 3, and the children
            // at -3 and +1. The floor keeps the total above zero when volumes are zero.
            float v = std::max(c->Volume(c->proxy_->scale), 1e-9f);
            com += c->proxy_->localPosition * v;
            total += v;
        }
        com /= total;
        p.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(m.solids.size()));
        for (size_t i = 0; i < m.solids.size(); ++i) {
            ColliderProxy& cp = *m.solids[i]->proxy_;
            p.compound->addChildShape(MakeBtTransform(cp.localPosition - com, cp.localRotation),
                                      cp.shape.get());
            cp.childIndex = static_cast<int>(i);
        }
        shape = p.compound.get();
        p.offsetPosition = com;
        p.tag.compound = true;
    } else {
        p.compound.reset();
    }
    if (!p.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        p.body = std::make_unique<btRigidBody>(info);
        p.body->setUserPointer(&p.tag);
    } else {
        p.body->setCollisionShape(shape);
    }
    btRigidBody& rb = *p.body;
    p.tag.layer = layer;
    p.tag.body = &b;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    UpdateMass(b);
    // Bullet places a body by its centre of mass, so the entity's pose is shifted by the offset;
    // StepRigid undoes this.
    btTransform pose = RigidPose(t) * MakeBtTransform(p.offsetPosition, p.offsetRotation);
    rb.setCenterOfMassTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    // A body without solid colliders is simulated but meets nothing.
    int mask = m.solids.empty() ? 0 : static_cast<int>(matrix_.Mask(layer));
    m.world.addRigidBody(&rb, GroupOf(layer), mask);
    p.inWorld = true;
    // Comes after addRigidBody, which may assign the world's gravity and would overwrite the
    // body's own setting.
    UpdateSettings(b);
    if (b.isKinematic_) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setLinearVelocity(linear);
        rb.setAngularVelocity(angular);
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    p.structureDirty = false;
    p.offsetsDirty = false;
    p.poseDirty = false;
    p.seenVersion = t.Version();
}

// Moves the shape's parts in place, which spares a rebuild when only local poses or sizes changed.
// It relies on the child indices from the last RebuildBody, so a body whose structure changed has
// to be rebuilt instead.
void PhysicsWorld::RefreshOffsets(Rigidbody& b) {
    BodyProxy& p = *b.proxy_;
    if (p.compound) {
        // The same centre of mass RebuildBody finds, over the same children.
        Vector3 com;
        float total = 0.0f;
        for (Collider* c : p.colliders) {
            const ColliderProxy& cp = *c->proxy_;
            if (cp.trigger || !cp.shape || cp.childIndex < 0) continue;
            float v = std::max(c->Volume(cp.scale), 1e-9f);
            com += cp.localPosition * v;
            total += v;
        }
        if (total > 0.0f) com /= total;
        for (Collider* c : p.colliders) {
            const ColliderProxy& cp = *c->proxy_;
            if (cp.trigger || !cp.shape || cp.childIndex < 0) continue;
            p.compound->updateChildTransform(cp.childIndex, MakeBtTransform(cp.localPosition - com, cp.localRotation),
                                             false);
        }
        p.compound->recalculateLocalAabb();
        p.offsetPosition = com;
        p.offsetRotation = Quaternion::Identity();
        p.massDirty = true;  // the inertia follows the children
    } else if (p.tag.collider) {
        const ColliderProxy& cp = *p.tag.collider->proxy_;
        p.offsetPosition = cp.localPosition;
        p.offsetRotation = cp.localRotation;
    }
    p.offsetsDirty = false;
    // The centre of mass may have shifted while the entity stayed put, so Bullet's pose has to be
    // set again even if the transform's version is the same.
    p.poseDirty = true;
}

// A rebuild covers everything, so it returns at once. Otherwise the order matters: RefreshOffsets
// can set massDirty and poseDirty, which the checks below it then handle in the same call.
void PhysicsWorld::SyncBody(Rigidbody& b) {
    Impl& m = *impl_;
    BodyProxy& p = *b.proxy_;
    if (p.inWorld && (b.GetEntity().Layer() & 31) != p.tag.layer) p.structureDirty = true;
    if (p.structureDirty || !p.inWorld) {
        RebuildBody(b);
        return;
    }
    btRigidBody& rb = *p.body;
    if (p.offsetsDirty) RefreshOffsets(b);
    if (p.massDirty) {
        UpdateMass(b);
        m.world.updateSingleAabb(&rb);
    }
    if (p.settingsDirty) UpdateSettings(b);
    const Transform& t = b.GetTransform();
    uint64_t version = t.Version();
    if (version != p.seenVersion || p.poseDirty) {
        btTransform pose = RigidPose(t) * MakeBtTransform(p.offsetPosition, p.offsetRotation);
        rb.setWorldTransform(pose);
        if (!b.isKinematic_) {
            // A dynamic body moved by code is teleported; a kinematic one keeps its last
            // pose as the interpolation pose, so Bullet derives its velocity from the motion.
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
        }
        // Right before a step, Bullet refreshes the boxes of active bodies itself.
        p.aabbStale = true;
        p.seenVersion = version;
        p.poseDirty = false;
    }
    if (p.aabbStale && !m.deferAabbs) {
        m.world.updateSingleAabb(&rb);
        p.aabbStale = false;
    }
}

void PhysicsWorld::SyncTransforms() { Sync(false); }

// Colliders go before bodies because they set the flags the bodies read. A call made while a sync
// is running returns at once. With beforeStep, the boxes of moved bodies stay stale, and the step
// refreshes those of active bodies.
void PhysicsWorld::Sync(bool beforeStep) {
    Impl& m = *impl_;
    if (m.syncing) return;
    m.syncing = true;
    m.deferAabbs = beforeStep;
    for (size_t i = 0; i < m.colliders.size(); ++i) SyncCollider(*m.colliders[i]);
    for (size_t i = 0; i < m.bodies.size(); ++i) SyncBody(*m.bodies[i]);
    m.retired.clear();
    m.syncing = false;
}

// --- stepping and pose write-back -----------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // With steppers present this sync refreshes the boxes, and StepRigid syncs again. For a dt of
    // 0 or less both steps are skipped but triggers are still dispatched.
    Sync(impl_->steppers.empty());  // steppers query the broadphase before the rigid step
    StepRope(dt);
    StepRigid(dt);
    DispatchTriggers();
}

void PhysicsWorld::StepRope(float dt) {
    if (dt <= 0.0f) return;
    impl_->WalkSteppers([&](PhysicsStepper& s) { s.PhysicsStep(*this, dt); });
}

void PhysicsWorld::StepRigid(float dt) {
    if (dt <= 0.0f) return;
    Impl& m = *impl_;
    if (!m.steppers.empty()) Sync(true);  // step callbacks may have moved things
    // Where each moving body starts, for the trigger sweep after the step.
    for (Rigidbody* b : m.bodies) {
        BodyProxy& p = *b->proxy_;
        p.sweepFromValid = p.inWorld && !b->isKinematic_ && p.body->isActive();
        if (p.sweepFromValid) p.sweepFrom = p.body->getWorldTransform();
    }
    // One step of exactly dt: no sub-stepping or interpolation inside Bullet.
    m.world.stepSimulation(dt, 0);
    for (Rigidbody* b : m.bodies) {
        BodyProxy& p = *b->proxy_;
        if (p.inWorld && p.body->isActive()) p.aabbStale = false;  // the step refreshed it
        if (!p.inWorld || b->isKinematic_) continue;
        btRigidBody& rb = *p.body;
        if (!rb.isActive()) continue;
        // Inverse of the placement in RebuildBody: with offset (0,1,0) and no rotation, a centre
        // of mass at (0,5,0) puts the entity at (0,4,0).
        btTransform pose =
            rb.getWorldTransform() * MakeBtTransform(p.offsetPosition, p.offsetRotation).inverse();
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()),
                                 FromBt(pose.getRotation()));  // normalised by the transform
        // Read after the write; otherwise the next sync would see a moved transform and teleport
        // the body onto its own pose.
        p.seenVersion = t.Version();
    }
}

void PhysicsWorld::Interpolate(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    impl_->WalkSteppers([&](PhysicsStepper& s) { s.PhysicsInterpolate(alpha); });
}

}  // namespace lh
