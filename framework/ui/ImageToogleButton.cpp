#include "framework/ui/ImageToogleButton.h"

#include "engine/ui/Image.h"

namespace lh {

void ImageToogleButton::SetSprite(Sprite* sprite) {
    // Without an image of its own set in content, the switch's own image shows the state.
    Image* i = targetImage.Get() ? targetImage.Get() : image();
    if (i) i->SetSprite(sprite);
}

}  // namespace lh
