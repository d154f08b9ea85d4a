#include "framework/ui/FingerScaling.h"

#include <cmath>

#include "framework/core/Base.h"

namespace lh::finger_detail {

void ScaleFinger(Base& finger, float pressedScale, float time, float desiredScale, float desiredRotation,
                 std::function<void()> callback) {
    const float span = std::fabs(1.0f - pressedScale);
    // A finger whose pressed scale is 1 has no way to go: change at once instead of dividing by 0.
    const float duration = span > 0 ? time * std::fabs(finger.GetScale().x - desiredScale) / span : 0.0f;
    finger.KillSequences(false);
    finger.Sequence({finger.Scale(desiredScale, duration).SetEase(Ease::InSine)});
    if (callback)
        finger.Sequence({finger.RotateLocalZ(desiredRotation, duration).SetEase(Ease::InSine),
                         finger.OnFinish(std::move(callback))});
    else
        finger.Sequence({finger.RotateLocalZ(desiredRotation, duration).SetEase(Ease::InSine)});
}

}  // namespace lh::finger_detail
