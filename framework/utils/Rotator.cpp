/*
 * Turns the entity by angular velocity times elapsed time. Each phase hook compares updateType
 * when it runs, so a change made during play applies from the next hook on.
 */
#include "framework/utils/Rotator.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace lh {

// The order of the product picks the axes: a turn on the right acts about the transform's own, one
// on the left about the outer ones.
void Rotator::RotateBy(Transform& t, const Vector3& eulerDegrees, bool local) {
    if (local)
        t.SetLocalRotation(t.LocalRotation() * Quaternion::Euler(eulerDegrees));
    else
        t.SetRotation(Quaternion::Euler(eulerDegrees) * t.Rotation());
}

void Rotator::OnCreate() { enableLocalRotation = GetTransform().LocalRotation(); }
void Rotator::OnEnable() { GetTransform().SetLocalRotation(enableLocalRotation); }
void Rotator::Step(float duration) { RotateBy(GetTransform(), angularVelocity * duration, isLocal); }

void Rotator::OnFrame() {
    if (updateType == UpdateType::Frame) Step(Time::DeltaTime());
}
void Rotator::OnLateFrame() {
    if (updateType == UpdateType::Late) Step(Time::DeltaTime());
}
void Rotator::OnPhysicsStep() {
    if (updateType == UpdateType::PhysicsStep) Step(Time::DeltaTime());
}

}  // namespace lh
