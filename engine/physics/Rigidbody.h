#pragma once
// A rigid body: makes the colliders on its entity and its descendants move together.
// A dynamic body is simulated and writes its pose to the transform after every step. A
// kinematic body follows its transform instead (set it every frame) and pushes dynamic bodies
// with the velocity implied by its motion between two steps.
#include <memory>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace lh {

class PhysicsWorld;
namespace detail {
struct BodyProxy;
}

enum class CollisionDetectionMode {
    Discrete,    ///< positions are tested once per step (fast objects may pass thin ones)
    Continuous,  ///< the motion of each step is swept, so fast bodies do not tunnel
};

enum class ForceMode {
    Force,           ///< newtons, applied over the next step
    Acceleration,    ///< metres per second squared, applied over the next step (mass ignored)
    Impulse,         ///< newton-seconds, at once
    VelocityChange,  ///< metres per second, at once (mass ignored)
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms, > 0 (typical 1). A value that is not positive is refused with an error.
    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// Linear drag per second (0: none); the velocity loses about drag × dt of itself per step.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    CollisionDetectionMode GetCollisionDetectionMode() const { return detectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// Metres per second, world axes. For a kinematic body, the velocity of its last step.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about the world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// Applies a force at the centre of mass (dynamic bodies only).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Moves the entity (a kinematic body then pushes what is in its way on the next step).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    /// A body that has come to rest is put to sleep and costs nothing until something wakes it.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    /// World position of the centre of mass (the entity's position when not simulated).
    Vector3 WorldCenterOfMass() const;
    bool IsInPhysicsWorld() const;

    /// The physics world's bookkeeping (engine/physics and engine/rope only); null when the
    /// body is not in a physics world.
    detail::BodyProxy* Proxy() const { return proxy_.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
    // Held until the body is in a physics world.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<detail::BodyProxy> proxy_;
};

}  // namespace lh
