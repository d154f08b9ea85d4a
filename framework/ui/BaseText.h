#pragma once
// BaseText: a UI text label with set-text and tween operations. The text component sits on
// the same object; it is looked up on first use and again whenever the cached one has been
// destroyed. The tweens use the library's defaults; callers wrap them in Base sequences.
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/core/Base.h"

namespace lh {

class BaseText : public Base {
public:
    /// The text component of this object; nullptr when it has none.
    Text* TextComponent();

    virtual Text* GetTextComponent() { return TextComponent(); }
    virtual void SetText(std::string_view text);
    virtual void SetText(int number);
    virtual Tween TweenColor(const lh::Color& to, float duration);
    virtual Tween TweenFade(float to, float duration);
    /// Typewriter reveal of `to`, rich text on (tags are never cut), no scrambling.
    virtual Tween TweenText(std::string_view to, float duration);

private:
    Text& RequireText(const char* operation);

    Ref<Text> cachedTextComponent;
};

}  // namespace lh
