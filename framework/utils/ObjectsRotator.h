#pragma once
// ObjectsRotator: spins groups of other objects, each group (batch) at its own angular
// velocity (Euler degrees per second), in the phase `updateType` picks.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/utils/UpdateType.h"

namespace lh {

struct ObjectsBatch {
    bool isLocal = true;
    Vector3 angularVelocity;
    std::vector<Ref<Transform>> objects;
};

class ObjectsRotator : public Component {
public:
    int updateType = UpdateType::Frame;
    std::vector<ObjectsBatch> batches;

    /// One new batch (zero velocity) of every active transform below this entity, in
    /// hierarchy order, without its own.
    void AddAllChildrenToNewBatch();

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;

private:
    void Step(float duration);
};

}  // namespace lh
