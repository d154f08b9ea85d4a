/*
 * Press and release each put their own sprite on `image`; without an image neither does anything.
 */
#include "framework/ui/VideoFollowFingerImage.h"

namespace lh {

void VideoFollowFingerImage::AnimatePress() {
    if (Image* i = image.Get()) i->sprite = pressedSprite;
}

void VideoFollowFingerImage::AnimateUnpress() {
    if (Image* i = image.Get()) i->sprite = unpressedSprite;
}

}  // namespace lh
