#pragma once
// A button that swaps its target image's sprite at once: `pressedImage` while held,
// `normalImage` otherwise. It runs no sequence.
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/ui/BaseButton.h"

namespace lh {

class Sprite;

class ButtonImage : public BaseButton {
public:
    Ref<Sprite> normalImage;
    Ref<Sprite> pressedImage;

    void ResetButton() override;
    void AnimatePress() override;
    void AnimateUnpress() override;

protected:
    void OnCreate() override;

private:
    void SetTargetSprite(Sprite* sprite);
};

}  // namespace lh
