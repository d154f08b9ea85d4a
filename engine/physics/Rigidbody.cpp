/*
 * Holds a rigid body's settings and passes them to its Bullet body through a proxy. Mass,
 * kinematic, gravity, drag and detection changes are stored and flagged dirty for the physics
 * world to apply later, whereas velocities, forces and sleep calls act on the Bullet body at once.
 * Until that body exists, velocities wait in the fields. Enabling registers the body with the
 * current world; disabling or destroying it takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsInternals.h"
#include "engine/scene/Transform.h"

namespace lh {

using detail::FromBt;
using detail::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world lists bodies by raw pointer, so one that is still registered has to leave before
    // its memory goes.
    if (world_) world_->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::SettingsChanged() {
    // Without a proxy there is nothing to flag: a new BodyProxy starts with its dirty flags set,
    // so values stored earlier are still picked up.
    if (proxy_) proxy_->settingsDirty = true;
}

void Rigidbody::SetMass(float kilograms) {
    // Written as a negation so that NaN is refused too; a test for <= 0 would let it through.
    if (!(kilograms > 0.0f)) {
        Log::Error("Rigidbody mass must be positive, not " + std::to_string(kilograms), this);
        return;
    }
    if (kilograms == mass_) return;
    mass_ = kilograms;
    if (proxy_) proxy_->massDirty = true;
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Bullet keeps static, kinematic and dynamic bodies apart: the body is made again.
    if (proxy_) proxy_->structureDirty = true;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag < 0.0f ? 0.0f : drag;
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag < 0.0f ? 0.0f : drag;
    SettingsChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == detectionMode_) return;
    detectionMode_ = mode;
    SettingsChanged();
}

Vector3 Rigidbody::Velocity() const {
    // The simulation changes the Bullet value, so it wins over the field, which only holds what
    // was last set.
    if (proxy_ && proxy_->body) return FromBt(proxy_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    if (proxy_ && proxy_->body && !isKinematic_) {
        proxy_->body->setLinearVelocity(ToBt(velocity));
        // A sleeping body would not move with its new velocity, so it is woken; a zero velocity
        // leaves it asleep.
        if (velocity.SqrMagnitude() > 0.0f) proxy_->body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (proxy_ && proxy_->body) return FromBt(proxy_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (proxy_ && proxy_->body && !isKinematic_) {
        proxy_->body->setAngularVelocity(ToBt(angularVelocity));
        if (angularVelocity.SqrMagnitude() > 0.0f) proxy_->body->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    if (!proxy_ || !proxy_->body) {
        // Not simulated yet: only the immediate modes have a meaning.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        // An impulse of 10 on a mass of 2 adds 5 metres per second. Force and Acceleration need a
        // step to act over, so they are dropped here.
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        return;
    }
    // A rebuild keeps the same Bullet body, so the force survives it.
    btRigidBody& b = *proxy_->body;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so this multiplication cancels it: 3 on a 2 kg
            // body is applied as 6 and accelerates it by 3.
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    // Unlike AddForce, this keeps nothing for later: before the Bullet body exists, a torque is
    // dropped in every mode.
    if (isKinematic_ || !proxy_ || !proxy_->body) return;
    btRigidBody& b = *proxy_->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse tensor gives the world inertia, the rotational counterpart of
            // the mass factor in AddForce.
            b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t);
            break;
    }
    b.activate(true);
}

// Both moves go through the transform and leave the Bullet body alone.
void Rigidbody::MovePosition(const Vector3& position) { GetTransform().SetPosition(position); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }

bool Rigidbody::IsSleeping() const {
    if (!proxy_ || !proxy_->body) return false;
    return proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (proxy_ && proxy_->body) proxy_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (isKinematic_ || !proxy_ || !proxy_->body) return;
    // Motion is cleared first, so that the body does not resume its old velocity when woken.
    proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy_->body->setActivationState(ISLAND_SLEEPING);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    // Transform changes since the last sync must reach Bullet before the centre is read.
    if (world_) world_->SyncTransforms();
    if (proxy_ && proxy_->body) return FromBt(proxy_->body->getCenterOfMassPosition());
    return GetTransform().Position();
}

bool Rigidbody::IsInPhysicsWorld() const { return world_ != nullptr; }

}  // namespace lh
