#pragma once
// A colour button with an activated or deactivated look: each of its `graphics` takes its
// active or inactive colour. The look is only a look: a deactivated button still clicks, so
// that its handler can refuse (for example with a shake) instead of the tap being lost.
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Ref.h"
#include "framework/ui/ButtonColor.h"

namespace lh {

class Graphic;

struct StateDependableGraphic {
    Ref<Graphic> graphic;
    Color activeColor = Color::White();
    Color inactiveColor = Color::White();
};

class InactiveButtonColor : public ButtonColor {
public:
    /// The state ResetButton() restores (content); SetIsButtonActivated changes it.
    bool isButtonActivated = true;
    std::vector<StateDependableGraphic> graphics;

    bool IsButtonActivated() const { return isButtonActivated; }
    void SetIsButtonActivated(bool isActivated);

    void ResetButton() override;
};

}  // namespace lh
