#pragma once
// PathFollower: keeps its entity on a PathRecorder's trail, `offset` units behind, snapping
// to the pose or easing towards it at `lerp` per second.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/utils/PathRecorder.h"
#include "framework/utils/UpdateType.h"

namespace lh {

class PathFollower : public Component {
public:
    bool follow = true;
    /// World units behind the recorder along its trail.
    float offset = 1.0f;
    bool useLerp = false;
    /// Fraction of the way per second when easing.
    float lerp = 10.0f;
    int updateType = UpdateType::Frame;
    Ref<PathRecorder> pathRecorder;

    /// Follow(deltaTime) when following and a recorder is set.
    void FollowIfNeeded(float deltaTime);
    void Follow(float deltaTime);
    void StartFollow() { follow = true; }
    void StopFollow() { follow = false; }

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace lh
