#pragma once
// A button whose target sinks to the button's centre on press: its anchored position goes to
// (0, 0) and back to `offset`, its resting place, in 0.1 s each way.
#include "engine/core/Vector2.h"
#include "framework/ui/BaseButton.h"

namespace lh {

class ButtonPress : public BaseButton {
public:
    static constexpr const char* PressSequenceID = "press";

    /// The target's resting anchored position (content).
    Vector2 offset;

    void ResetButton() override;
    void AnimatePress() override;
    void AnimateUnpress() override;

private:
    RectTransform* TargetRect();
};

}  // namespace lh
