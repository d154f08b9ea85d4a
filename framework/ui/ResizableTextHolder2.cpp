/*
 * Sets the text before updating the row, since the layout depends on its preferred width.
 */
#include "framework/ui/ResizableTextHolder2.h"

namespace lh {

void ResizableTextHolder2::SetText(std::string_view info) {
    if (Text* t = text.Get()) t->SetText(info);
    if (IBaseLayoutGroup* group = layoutGroup.Get()) group->UpdateLayout();
}

}  // namespace lh
