#pragma once
// ShapeKeyAnimaitonSequence: plays blend-shape weight changes of the skinned mesh on its
// entity one after another, looping forever with `loopType`. Frames with a negative time are
// raised to 0 and renamed "Frame 1", "Frame 2", … when the component is set up.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSettings.h"
#include "framework/core/Base.h"

namespace lh {

class SkinnedMeshRenderer;

class ShapeKeyAnimaitonSequence : public Base {
public:
    struct ShapeKeyAnimationFrame {
        std::string name;
        int shapeKeyIndex = 0;
        float shapeKeyFromValue = 0.0f;
        float shapeKeyToValue = 100.0f;
        float animationTime = 1.0f;
        Ease animationEase = Ease::Linear;
    };
    std::vector<ShapeKeyAnimationFrame> frames;
    bool animateOnStart = true;
    LoopType loopType = LoopType::Restart;

    /// Kills its running sequences, then plays the frames.
    void Animate();
    void StopAnimation() { KillSequences(false); }
    /// The edit-time clean-up: names and non-negative times.
    void Validate();

protected:
    void OnCreate() override { Validate(); }
    void OnStart() override;

private:
    Ref<SkinnedMeshRenderer> mesh_;
};

}  // namespace lh
