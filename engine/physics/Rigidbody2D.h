#pragma once
// A 2D rigid body's data: velocity, angular velocity and kinematic flag. There is no 2D
// simulation in this engine; content and framework helpers read and write these values.
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace lh {

class Rigidbody2D : public Component {
public:
    /// World units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    /// Degrees per second, counter-clockwise positive.
    float AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }

private:
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;
    bool isKinematic_ = false;
};

}  // namespace lh
