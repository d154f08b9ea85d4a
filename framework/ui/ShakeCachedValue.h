#pragma once
// The resting anchored x of a button, read the first time a shake asks for it and kept for the
// button's life, so that a shake always returns to the same place however often it runs.
#include "framework/core/OnceCachedValue.h"

namespace lh {

class BaseButton;

class ShakeCachedValue : public OnceCachedValue<float> {
public:
    explicit ShakeCachedValue(BaseButton& owner) : button(owner) {}

protected:
    float CalculateValue() override;

private:
    BaseButton& button;
};

}  // namespace lh
