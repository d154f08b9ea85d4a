/*
 * Sets the animator's IK weights and goals for each listed body part. OnAnimatorIK reapplies the
 * state on each pass, so changing ikActive takes effect at the next pass without any further call.
 */
#include "framework/utils/HumanoidIK.h"

namespace lh {

void HumanoidIK::ActivateAllBodyPartsIK() {
    for (const BodyPart& p : bodyParts) ActivateBodyPartIK(p);
}

void HumanoidIK::DeactivateAllBodyPartsIK() {
    for (const BodyPart& p : bodyParts) DeactivateBodyParkIK(p);
}

void HumanoidIK::ActivateBodyPartIK(const BodyPart& part) {
    Animator* a = animator.Get();
    const Transform* t = part.target.Get();
    // Without a target this returns before touching the weights, so they keep their earlier
    // values.
    if (!a || !t) return;
    a->SetIKPositionWeight(part.avatarIKGoal, 1.0f);
    a->SetIKRotationWeight(part.avatarIKGoal, 1.0f);
    a->SetIKPosition(part.avatarIKGoal, t->Position());
    a->SetIKRotation(part.avatarIKGoal, t->Rotation());
}

// No target is needed here, so a part whose target has gone can still be released.
void HumanoidIK::DeactivateBodyParkIK(const BodyPart& part) {
    Animator* a = animator.Get();
    if (!a) return;
    a->SetIKPositionWeight(part.avatarIKGoal, 0.0f);
    a->SetIKRotationWeight(part.avatarIKGoal, 0.0f);
}

void HumanoidIK::OnAnimatorIK(int /*layerIndex*/) {
    if (ikActive)
        ActivateAllBodyPartsIK();
    else
        DeactivateAllBodyPartsIK();
}

}  // namespace lh
