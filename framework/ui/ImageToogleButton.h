#pragma once
// A switch shown as one of two sprites on `image`: `turnOnSprite` when on, `turnOffSprite` when
// off, animated or not alike.
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/ui/BaseToogleButton.h"

namespace lh {

class Image;
class Sprite;

class ImageToogleButton : public BaseToogleButton {
public:
    Ref<Image> targetImage;
    Ref<Sprite> turnOnSprite;
    Ref<Sprite> turnOffSprite;

    void AnimateToogleOnForce() override { SetSprite(turnOnSprite.Get()); }
    void AnimateToogleOffForce() override { SetSprite(turnOffSprite.Get()); }
    void AnimateToogleOn() override { SetSprite(turnOnSprite.Get()); }
    void AnimateToogleOff() override { SetSprite(turnOffSprite.Get()); }

private:
    void SetSprite(Sprite* sprite);
};

}  // namespace lh
