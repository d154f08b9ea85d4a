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

class PositionSequence : public Base {
public:
    struct Keyframe {
        Vector3 endValue;
        float duration = 1.0f;
        Ease ease = Ease::Linear;
    };
    std::vector<Keyframe> keyframes;
    LoopType loopType = LoopType::Restart;
    int updateType = UpdateType::Frame;

    void RunAnimation();
    void StopAnimation() { KillSequences(false); }

protected:
    void OnCreate() override { RunAnimation(); }
};

class RotatorSequence : public Base {
public:
    struct Keyframe {
        Vector3 endValue;
        float duration = 1.0f;
        Ease ease = Ease::Linear;
    };
    std::vector<Keyframe> keyframes;
    LoopType loopType = LoopType::Restart;
    int updateType = UpdateType::Frame;

    void RunAnimation();
    void StopAnimation() { KillSequences(false); }

protected:
    void OnCreate() override { RunAnimation(); }
};

class UVScrollerSequence : public Base {
public:
    struct Keyframe {
        Vector2 endOffset;
        float duration = 1.0f;
        Ease ease = Ease::Linear;
    };
    std::string property = "_MainTex";
    std::vector<Keyframe> keyframes;
    LoopType loopType = LoopType::Restart;
    int updateType = UpdateType::Frame;

    void RunAnimation();
    void StopAnimation() { KillSequences(false); }

protected:
    void OnCreate() override;

private:
    Ref<Renderer> renderer_;
    int propertyId_ = 0;
};

}  // namespace lh
