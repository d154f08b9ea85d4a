/*
 * Turns batches of transforms by velocity times elapsed time. The three phase callbacks compare
 * updateType and at most one of them matches, so a batch is not advanced by two phases. Targets
 * are held as Refs and looked up at each step.
 */
#include "framework/utils/ObjectsRotator.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "framework/utils/Rotator.h"

namespace lh {

void ObjectsRotator::AddAllChildrenToNewBatch() {
    ObjectsBatch batch;
    std::vector<Transform*> all;
    GetEntity().GetComponentsInChildren<Transform>(all, false);
    for (Transform* t : all)
        if (t != &GetTransform()) batch.objects.emplace_back(t);
    batches.push_back(std::move(batch));
}

void ObjectsRotator::Step(float duration) {
    // A target that no longer resolves is skipped and stays in its batch. At 90 degrees per
    // second, a step of 0.02 s turns by 1.8 degrees.
    for (const ObjectsBatch& batch : batches)
        for (const Ref<Transform>& t : batch.objects)
            if (Transform* target = t.Get()) Rotator::RotateBy(*target, batch.angularVelocity * duration, batch.isLocal);
}

void ObjectsRotator::OnFrame() {
    if (updateType == UpdateType::Frame) Step(Time::DeltaTime());
}
void ObjectsRotator::OnLateFrame() {
    if (updateType == UpdateType::Late) Step(Time::DeltaTime());
}
void ObjectsRotator::OnPhysicsStep() {
    if (updateType == UpdateType::PhysicsStep) Step(Time::DeltaTime());
}

}  // namespace lh
