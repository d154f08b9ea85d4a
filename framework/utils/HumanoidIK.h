#pragma once
// HumanoidIK: pins chosen limbs of the animator on its entity to target objects during the
// animator's inverse-kinematics pass, while `ikActive`.
#include <vector>

#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace lh {

class HumanoidIK : public Component, public IAnimatorIKHandler {
public:
    struct BodyPart {
        AvatarIKGoal avatarIKGoal = AvatarIKGoal::LeftHand;
        Ref<Transform> target;
    };
    std::vector<BodyPart> bodyParts;
    Ref<Animator> animator;
    bool ikActive = true;

    bool IsEnabled() const { return ikActive; }
    void ActivateIK() { ikActive = true; }
    void DeactivateIK() { ikActive = false; }
    void ActivateAllBodyPartsIK();
    void DeactivateAllBodyPartsIK();
    /// Full weights, goal at the target's world pose (a part without a target is skipped).
    void ActivateBodyPartIK(const BodyPart& part);
    void DeactivateBodyParkIK(const BodyPart& part);
    void OnAnimatorIK(int layerIndex) override;

protected:
    void OnCreate() override { animator = GetComponent<Animator>(); }
};

/// An editor-only spawner: Spawn() does nothing in the game.
class RandomPointSpawner : public Component {
public:
    bool withNesting = true;
    std::vector<Ref<Entity>> randomObjects;
    void Spawn() {}
};

}  // namespace lh
