/*
 * Sets a text that stands beside an image and centres the pair around x = 0. The references are
 * worked out at the first SetText(), and the side found for the text then decides the order of
 * placing.
 */
#include "framework/ui/TextWithImage.h"

namespace lh {

void TextWithImage::SetText(std::string_view info) {
    TrySetupReferences();
    BaseText* t = text.Get();
    if (!t) return;
    t->SetText(info);
    CenterText();
}

void TextWithImage::TrySetupReferences() {
    if (text.Get()) return;
    // The left component is tried first, so it is the text when both are a BaseText.
    if (auto* left = dynamic_cast<BaseText*>(leftComponent.Get())) {
        isTextAtLeft = true;
        text = left;
        image = rightComponent.Get();
    } else {
        isTextAtLeft = false;
        text = dynamic_cast<BaseText*>(rightComponent.Get());
        image = leftComponent.Get();
    }
}

void TextWithImage::CenterText() {
    BaseText* t = text.Get();
    Base* i = image.Get();
    if (!t || !i) return;
    const float textWidth = t->GetPreferredWidth();
    const float imageWidth = i->GetRectWidth();
    // Example with centred pivots: text 60, gap 10 and image 30 give half = 50. With the text at
    // left, textX = 30 - 50 = -20 and the image goes to -20 + 30 + 10 + 15 = 35, so the pair spans
    // -50 to 50.
    const float half = (textWidth + distanceBetween + imageWidth) / 2.0f;
    if (isTextAtLeft) {
        const float textX = textWidth / 2.0f - half;
        t->SetAnchoredPositionX(textX);
        i->SetAnchoredPositionX(textX + textWidth / 2.0f + distanceBetween + imageWidth / 2.0f);
    } else {
        const float imageX = imageWidth / 2.0f - half;
        i->SetAnchoredPositionX(imageX);
        t->SetAnchoredPositionX(imageX + imageWidth / 2.0f + distanceBetween + textWidth / 2.0f);
    }
}

}  // namespace lh
