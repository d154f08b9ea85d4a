#pragma once
// Keyframe sequences: each plays its keyframes one after another as one tracked sequence that
// loops forever with `loopType`, started when created. StopAnimation() kills it where it is.
//   PositionSequence    local position to each keyframe's endValue
//   RotatorSequence     local rotation to each keyframe's Euler endValue, the shortest way
//   UVScrollerSequence  the texture offset `property` of its renderer's own material
// The sequences advance in the phase `updateType` names (0 frame, 1 late, 2 physics step; any
// other value leaves them to manual updates).
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSettings.h"
#include "framework/core/Base.h"
#include "framework/utils/UpdateType.h"

namespace lh {

class Renderer;

/// The tween phase for a content `updateType`.
lh::UpdatePhase TweenPhaseFor(int updateType);

/// The shared part: the keyframe list, the loop mode and the phase; one step per keyframe.
template <class K>
class KeyframeSequence : public Base {
public:
    using Keyframe = K;
    std::vector<K> keyframes;
    LoopType loopType = LoopType::Restart;
    int updateType = UpdateType::Frame;

    /// Plays the keyframes one after another, looping forever. An empty list plays nothing:
    /// an endless loop of a zero-length sequence would spin in one update.
    virtual void RunAnimation() {
        if (keyframes.empty() || !CanAnimate()) return;
        std::vector<Animation> steps;
        steps.reserve(keyframes.size());
        for (const K& k : keyframes) steps.push_back(MakeStep(k));
        Sequence(steps).SetLoops(-1, loopType).SetUpdate(TweenPhaseFor(updateType));
    }
    void StopAnimation() { KillSequences(false); }

protected:
    void OnCreate() override { RunAnimation(); }
    virtual bool CanAnimate() { return true; }
    virtual Animation MakeStep(const K& keyframe) = 0;
};

/// A keyframe towards a 3-vector: a local position, or local Euler angles in degrees.
struct Vector3Keyframe {
    Vector3 endValue;
    float duration = 1.0f;
    Ease ease = Ease::Linear;
};

struct UVKeyframe {
    Vector2 endOffset;
    float duration = 1.0f;
    Ease ease = Ease::Linear;
};

class PositionSequence : public KeyframeSequence<Vector3Keyframe> {
protected:
    Animation MakeStep(const Vector3Keyframe& k) override;
};

class RotatorSequence : public KeyframeSequence<Vector3Keyframe> {
protected:
    Animation MakeStep(const Vector3Keyframe& k) override;
};

class UVScrollerSequence : public KeyframeSequence<UVKeyframe> {
public:
    std::string property = "_MainTex";

protected:
    /// Finds its renderer and the property before the first run.
    void OnCreate() override;
    bool CanAnimate() override;
    Animation MakeStep(const UVKeyframe& k) override;

private:
    Ref<Renderer> renderer_;
    int propertyId_ = 0;
};

}  // namespace lh
