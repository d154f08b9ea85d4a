#pragma once
// ResizableTextHolder2: a text inside a layout row; setting the text lays the row out again,
// so that its neighbours move with the text's width.
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/ui/IBaseLayoutGroup.h"

namespace lh {

class ResizableTextHolder2 : public Base {
public:
    Ref<Text> text;
    Ref<IBaseLayoutGroup> layoutGroup;

    void SetText(std::string_view info);
};

}  // namespace lh
