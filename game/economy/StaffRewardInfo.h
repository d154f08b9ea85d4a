#pragma once
// StaffRewardInfo: the pooled "+$N" pop-up of a paid staff reward. Animate writes the text,
// moves the pop-up onto the world-space canvas (keeping its world position), resets it, and
// plays a 0.8 s rise with a fade at the end, after which it returns itself to its pool.
// The caller takes it from the pool and places it before calling Animate.
#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"
#include "framework/core/PoolableElement.h"
#include "framework/ui/BaseText.h"

namespace lh {

class StaffRewardInfo : public PoolableElement {
public:
    static constexpr float kRiseDuration = 0.8f;
    static constexpr float kFadeDelay = 0.7f;
    static constexpr float kFadeDuration = 0.1f;

    /// The text that shows the reward; a child of the pop-up object.
    Ref<BaseText> textComponent;
    /// Where the text's anchored position ends up, UI units.
    Vector2 translateOffset{0, 120};

    void Animate(int reward);
    void AttachToWorldSpaceCanvas();
    /// Pop-up scale 1; text scale 1, alpha 1, anchored position (0, 0).
    void ResetUtil();
    void AnimateAndReturnUtil();
};

}  // namespace lh
