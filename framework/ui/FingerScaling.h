#pragma once
// The press animation the scaling fingers share: a uniform scale and a Z tilt, both eased
// InSine, timed so that the full way between 1 and the pressed scale takes `time` seconds and a
// part of the way a part of that time.
#include <functional>

namespace lh {

class Base;

namespace finger_detail {
/// Kills `finger`'s sequences, then tweens it to `desiredScale` and `desiredRotation` (degrees)
/// and calls `callback` (if any) at the end. `pressedScale` equal to 1 gives instant changes.
void ScaleFinger(Base& finger, float pressedScale, float time, float desiredScale, float desiredRotation,
                 std::function<void()> callback);
}  // namespace finger_detail

}  // namespace lh
