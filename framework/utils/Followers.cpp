/*
 * Moves or turns an entity towards its target in one chosen update phase. The three engine hooks
 * each compare updateType with their own phase, so at most one of them calls Follow. Follow looks
 * the target up on each call, then either copies its pose or covers part of the remaining gap.
 */
#include "framework/utils/Followers.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace lh {

void PositionFollower::Follow(float duration) {
    const Transform* t = target.Get();
    if (!t) return;
    const Vector3 goal = t->Position();
    Transform& self = GetTransform();
    if (!useLerp) {
        self.SetPosition(goal);
        return;
    }
    const Vector3 p = self.Position();
    // The fraction applies to the gap left now, so the motion slows as it closes: with lerp 10 and
    // 0.02 s it is 0.2, and a gap of 5 shrinks to 4, then 3.2.
    self.SetPosition({Mathf::Lerp(p.x, goal.x, lerp.x * duration), Mathf::Lerp(p.y, goal.y, lerp.y * duration),
                      Mathf::Lerp(p.z, goal.z, lerp.z * duration)});
}

void PositionFollower::OnFrame() {
    if (updateType == UpdateType::Frame) Follow(Time::DeltaTime());
}
void PositionFollower::OnLateFrame() {
    if (updateType == UpdateType::Late) Follow(Time::DeltaTime());
}
void PositionFollower::OnPhysicsStep() {
    if (updateType == UpdateType::PhysicsStep) Follow(Time::DeltaTime());
}

void RotationFollower::Follow(float duration) {
    const Transform* t = target.Get();
    if (!t) return;
    Transform& self = GetTransform();
    // Clamping keeps a long frame from overshooting: 10 * 0.25 s = 2.5 becomes 1, the target's
    // rotation.
    self.SetRotation(useLerp ? Quaternion::Lerp(self.Rotation(), t->Rotation(), Mathf::Clamp01(lerp * duration))
                             : t->Rotation());
}

void RotationFollower::OnFrame() {
    if (updateType == UpdateType::Frame) Follow(Time::DeltaTime());
}
void RotationFollower::OnLateFrame() {
    if (updateType == UpdateType::Late) Follow(Time::DeltaTime());
}
void RotationFollower::OnPhysicsStep() {
    if (updateType == UpdateType::PhysicsStep) Follow(Time::DeltaTime());
}

}  // namespace lh
