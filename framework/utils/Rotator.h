#pragma once
// Rotator: spins its entity at `angularVelocity` (Euler degrees per second), about its own
// axes or the world's, in the phase `updateType` picks. Every enable puts the local rotation
// back to the one it had when created.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "framework/utils/UpdateType.h"

namespace lh {

class Transform;

class Rotator : public Component {
public:
    /// Carried for content; the reset on enable happens whatever its value.
    bool resetRotationOnEnable = true;
    bool isLocal = true;
    Vector3 angularVelocity;
    int updateType = UpdateType::Frame;
    Quaternion enableLocalRotation = Quaternion::Identity();

    /// Turns `t` by `eulerDegrees`, about its own axes or the world's.
    static void RotateBy(Transform& t, const Vector3& eulerDegrees, bool local);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;

private:
    void Step(float duration);
};

}  // namespace lh
