/*
 * Connects enable and click events to the looks a subclass draws, and makes the switch's own image
 * catch the pointer.
 */
#include "framework/ui/BaseToogleButton.h"

#include "engine/ui/Image.h"

namespace lh {

Image* BaseToogleButton::image() {
    if (!imageLookedUp) {
        cachedImage = GetComponent<Image>();
        imageLookedUp = true;
    }
    return cachedImage.Get();
}

void BaseToogleButton::OnCreate() {
    Base::OnCreate();
    if (Image* i = image()) i->raycastTarget = true;
}

void BaseToogleButton::OnEnable() {
    Base::OnEnable();
    if (IsToogleOn())
        AnimateToogleOnForce();
    else
        AnimateToogleOffForce();
}

void BaseToogleButton::OnPointerClick(const PointerEventData&) {
    // The flip must come first, or the animation would show the state just left.
    OnToogle();
    if (IsToogleOn())
        AnimateToogleOn();
    else
        AnimateToogleOff();
}

}  // namespace lh
