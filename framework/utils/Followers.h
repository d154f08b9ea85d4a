#pragma once
// PositionFollower and RotationFollower: keep their entity on a target's world position or
// rotation, snapping or easing per `lerp` (fraction per second), in the phase `updateType`
// picks. An empty target leaves the entity where it is.
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/core/Base.h"
#include "framework/utils/UpdateType.h"

namespace lh {

class PositionFollower : public Base {
public:
    Ref<Transform> target;
    int updateType = UpdateType::Frame;
    bool useLerp = false;
    /// Per-axis fraction per second.
    Vector3 lerp{10.0f, 10.0f, 10.0f};

    void Follow(float duration);

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
};

class RotationFollower : public Component {
public:
    Ref<Transform> target;
    int updateType = UpdateType::Frame;
    bool useLerp = false;
    float lerp = 10.0f;

    void Follow(float duration);

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace lh
