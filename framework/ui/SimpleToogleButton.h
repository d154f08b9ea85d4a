#pragma once
// A switch drawn as a knob sliding along a track: on a click the knob moves and both recolour
// in 0.125 s (InSine); when enabled they take the state's look at once.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "framework/ui/BaseToogleButton.h"

namespace lh {

class SimpleToogleButton : public BaseToogleButton {
public:
    static constexpr float AnimationTime = 0.125f;
    static constexpr Ease AnimationEase = Ease::InSine;

    /// The sliding knob.
    Ref<Base> kob;
    lh::Color kobToogleOffColor{77.0f / 255.0f, 78.0f / 255.0f, 86.0f / 255.0f, 1.0f};
    lh::Color kobToogleOnColor{1, 1, 1, 1};
    Vector2 kobToogleOffPosition;
    Vector2 kobToogleOnPosition;
    /// The track behind the knob.
    Ref<Base> holder;
    lh::Color holderToogleOffColor{1, 1, 1, 1};
    lh::Color holderToogleOnColor{98.0f / 255.0f, 214.0f / 255.0f, 65.0f / 255.0f, 1.0f};

    void AnimateToogleOnForce() override { Force(kobToogleOnColor, kobToogleOnPosition, holderToogleOnColor); }
    void AnimateToogleOffForce() override { Force(kobToogleOffColor, kobToogleOffPosition, holderToogleOffColor); }
    void AnimateToogleOn() override { Animate(kobToogleOnColor, kobToogleOnPosition, holderToogleOnColor); }
    void AnimateToogleOff() override { Animate(kobToogleOffColor, kobToogleOffPosition, holderToogleOffColor); }

private:
    void Force(const lh::Color& kobColor, Vector2 kobPosition, const lh::Color& holderColor);
    void Animate(const lh::Color& kobColor, Vector2 kobPosition, const lh::Color& holderColor);
};

}  // namespace lh
