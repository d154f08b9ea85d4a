/*
 * Shows press, release and reset by passing one of two sprites to SetTargetSprite, which needs a
 * target that is an Image.
 */
#include "framework/ui/ButtonImage.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace lh {

void ButtonImage::OnCreate() {
    BaseButton::OnCreate();
    SetTargetSprite(normalImage.Get());
}

void ButtonImage::SetTargetSprite(Sprite* sprite) {
    Graphic* g = Target();
    if (!g) return;
    // The target can be another kind of Graphic; that one is left unchanged and logged on each
    // call.
    if (auto* i = dynamic_cast<Image*>(g))
        i->SetSprite(sprite);
    else
        Log::Error("button \"" + GetEntity().Name() + "\": its target must be an image", this);
}

void ButtonImage::ResetButton() { SetTargetSprite(normalImage.Get()); }
void ButtonImage::AnimatePress() { SetTargetSprite(pressedImage.Get()); }
void ButtonImage::AnimateUnpress() { SetTargetSprite(normalImage.Get()); }

}  // namespace lh
