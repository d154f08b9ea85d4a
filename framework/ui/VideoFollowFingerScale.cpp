/*
 * Press and release both run through ScaleFinger, which hands the tween to finger_detail; only the
 * release passes a callback.
 */
#include "framework/ui/VideoFollowFingerScale.h"

#include "framework/ui/FingerScaling.h"

namespace lh {

void VideoFollowFingerScale::AnimatePress() { ScaleFinger(scale, rotation, nullptr); }

void VideoFollowFingerScale::AnimateUnpress() {
    // `showOnlyOnPress` is read when the callback runs, so a change made during the release still
    // counts.
    ScaleFinger(1.0f, 0.0f, [this] {
        if (showOnlyOnPress) Deactivate();
    });
}

void VideoFollowFingerScale::ScaleFinger(float desiredScale, float desiredRotation,
                                         std::function<void()> callback) {
    finger_detail::ScaleFinger(*this, scale, time, desiredScale, desiredRotation, std::move(callback));
}

}  // namespace lh
