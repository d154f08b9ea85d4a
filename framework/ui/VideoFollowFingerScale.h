#pragma once
// VideoFollowFingerScale: a following finger that presses by shrinking to `scale` and tilting
// to `rotation`, and releases back to 1 and upright; with `showOnlyOnPress` it hides its object
// once the release is over.
#include <functional>

#include "framework/ui/IVideoFollowFinger.h"

namespace lh {

class VideoFollowFingerScale : public IVideoFollowFinger {
public:
    /// Uniform scale while pressed; must differ from 1.
    float scale = 0.7f;
    /// Z angle while pressed, degrees.
    float rotation = 0;
    /// Seconds for a full press or release.
    float time = 0.1f;

    void AnimatePress() override;
    void AnimateUnpress() override;
    virtual void ScaleFinger(float desiredScale, float desiredRotation, std::function<void()> callback);
};

}  // namespace lh
