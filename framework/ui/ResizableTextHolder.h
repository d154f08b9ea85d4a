#pragma once
// ResizableTextHolder: a holder rectangle whose width follows its text: the text's preferred
// width plus additionalSize (the height stays).
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/core/Base.h"

namespace lh {

class ResizableTextHolder : public Base {
public:
    /// UI units added to the text's width.
    float additionalSize = 0.0f;
    Ref<Text> text;

    void SetText(std::string_view info);
    void SetText(int info);
    void Resize();
};

}  // namespace lh
