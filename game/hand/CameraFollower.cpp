/*
 * Works out a goal from the hand and the target, then jumps or eases to it in the one update hook
 * whose phase matches updateType; the other hooks do nothing.
 */
#include "game/hand/CameraFollower.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace lh {

Vector3 CameraFollower::GetTargetPosition() const {
    const Renderer* r = handRenderer.Get();
    const Transform* t = target.Get();
    // Without a renderer the rig's own position stands in, so with no target either it stays where
    // it is.
    const Vector3 c = r ? r->WorldBounds().center : GetTransform().Position();
    if (!t) return c;
    return c + (t->Position() - c) * Mathf::Clamp01(posLerp);
}

void CameraFollower::UpdatePosition(const Vector3& targetPos, float deltaTime) {
    Vector3 p = targetPos;
    if (useLerp) {
        const Vector3 current = GetTransform().Position();
        // At rate 5 and a 0.02 s step this covers 5 * 0.02 = 0.1 of the remaining gap.
        p.x = Mathf::Lerp(current.x, targetPos.x, lerp.x * deltaTime);
        p.y = Mathf::Lerp(current.y, targetPos.y, lerp.y * deltaTime);
        p.z = Mathf::Lerp(current.z, targetPos.z, lerp.z * deltaTime);
    }
    SetPosition(p);
}

void CameraFollower::OnFrame() {
    if (updateType == UpdatePhase::Normal) UpdatePosition(GetTargetPosition(), Time::DeltaTime());
}

void CameraFollower::OnLateFrame() {
    if (updateType == UpdatePhase::Late) UpdatePosition(GetTargetPosition(), Time::DeltaTime());
}

void CameraFollower::OnPhysicsStep() {
    if (updateType == UpdatePhase::Fixed) UpdatePosition(GetTargetPosition(), Time::FixedDeltaTime());
}

}  // namespace lh
