/*
 * Moves the entity to a pose that the recorder evaluates from its trail. The phase matching
 * updateType passes its time step through FollowIfNeeded to Follow, which reads the pose and
 * applies it.
 */
#include "framework/utils/PathFollower.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace lh {

void PathFollower::FollowIfNeeded(float deltaTime) {
    if (follow && pathRecorder) Follow(deltaTime);
}

void PathFollower::Follow(float deltaTime) {
    const PathRecorder* recorder = pathRecorder.Get();
    if (!recorder) return;
    const BasePoint p = recorder->EvaluateState(offset);
    Transform& t = GetTransform();
    if (!useLerp) {
        t.SetPositionAndRotation(p.position, p.rotation);
        return;
    }
    // The clamp stops a long step from overshooting: at lerp 10, a step of 0.016 s covers 0.16 of
    // the gap, and 0.25 s gives 2.5, cut to 1.
    const float f = Mathf::Clamp01(lerp * deltaTime);
    t.SetPositionAndRotation(Vector3::Lerp(t.Position(), p.position, f), Quaternion::Slerp(t.Rotation(), p.rotation, f));
}

void PathFollower::OnFrame() {
    if (updateType == UpdateType::Frame) FollowIfNeeded(Time::DeltaTime());
}
void PathFollower::OnLateFrame() {
    if (updateType == UpdateType::Late) FollowIfNeeded(Time::DeltaTime());
}
void PathFollower::OnPhysicsStep() {
    if (updateType == UpdateType::PhysicsStep) FollowIfNeeded(Time::FixedDeltaTime() * Time::TimeScale());
}

}  // namespace lh
