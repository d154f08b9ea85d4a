/*
 * Sets the text first and measures it afterwards, so that the width fits the new content; without
 * a text the width is additionalSize alone.
 */
#include "framework/ui/ResizableTextHolder.h"

#include <string>

namespace lh {

void ResizableTextHolder::SetText(std::string_view info) {
    if (Text* t = text.Get()) t->SetText(info);
    Resize();
}

void ResizableTextHolder::SetText(int info) { SetText(std::string_view(std::to_string(info))); }

void ResizableTextHolder::Resize() {
    Text* t = text.Get();
    SetRectWidth((t ? t->PreferredWidth() : 0.0f) + additionalSize);
}

}  // namespace lh
