#pragma once
// A button that shows the press by tinting its target: to `pressedColor` on press and back to
// `normalColor` (the target's colour when the button was created) on release, 0.2 s each.
#include "engine/core/Color.h"
#include "framework/ui/BaseButton.h"

namespace lh {

class ButtonColor : public BaseButton {
public:
    static constexpr const char* PressSequenceID = "press";

    lh::Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    /// Taken from the target when created.
    lh::Color normalColor = Color::White();

    void ResetButton() override;
    void AnimatePress() override;
    void AnimateUnpress() override;

protected:
    void OnCreate() override;
};

}  // namespace lh
