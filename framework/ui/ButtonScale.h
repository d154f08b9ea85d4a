#pragma once
// A button whose target shrinks to 0.8 on press and grows back to 1 on release, 0.1 s each.
#include "framework/ui/BaseButton.h"

namespace lh {

class ButtonScale : public BaseButton {
public:
    static constexpr const char* PressSequenceID = "press";

    void ResetButton() override;
    void AnimatePress() override;
    void AnimateUnpress() override;
};

}  // namespace lh
