#pragma once
// A simulation that the physics world steps before its rigid bodies (the rope solver is one).
// The physics world does not own it; the stepper removes itself before it goes away, and a
// physics world that goes first tells its steppers.
namespace lh {

class PhysicsWorld;

class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    /// One fixed step of `dt` seconds, after transforms were synced and before the rigid step.
    virtual void PhysicsStep(PhysicsWorld& world, float dt) = 0;
    /// Where rendering stands between the last two steps: 0 at the previous step, 1 at the last.
    virtual void PhysicsInterpolate(float /*alpha*/) {}
    /// The physics world is being destroyed: forget it (it steps this stepper no more).
    virtual void PhysicsWorldDestroyed(PhysicsWorld& /*world*/) {}
};

}  // namespace lh
