#pragma once
// TextWithImage: a text and an icon centred together on the component's origin, whatever the
// text's length, with distanceBetween between them. Which of the two placed parts is the
// text is found once, on the first SetText.
#include <string_view>

#include "engine/scene/Ref.h"
#include "framework/ui/BaseText.h"

namespace lh {

class TextWithImage : public Base {
public:
    Ref<Base> leftComponent;
    Ref<Base> rightComponent;
    /// UI units between text and image.
    float distanceBetween = 0.0f;

    BaseText* GetText() const { return text.Get(); }
    void SetText(std::string_view info);
    virtual void TrySetupReferences();
    virtual void CenterText();

    bool IsTextAtLeft() const { return isTextAtLeft; }

private:
    bool isTextAtLeft = false;
    Ref<Base> image;
    Ref<BaseText> text;
};

}  // namespace lh
