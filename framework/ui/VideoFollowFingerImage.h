#pragma once
// VideoFollowFingerImage: a following finger that swaps its picture on press and release.
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/ui/IVideoFollowFinger.h"

namespace lh {

class VideoFollowFingerImage : public IVideoFollowFinger {
public:
    Ref<Image> image;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> unpressedSprite;

    void AnimatePress() override;
    void AnimateUnpress() override;
};

}  // namespace lh
