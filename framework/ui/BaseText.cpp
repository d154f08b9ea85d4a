/*
 * Forwards label operations to a Text component. Setting text and building tweens both go through
 * RequireText, which asks the virtual GetTextComponent, so a subclass can supply a different Text.
 */
#include "framework/ui/BaseText.h"

#include <string>

namespace lh {

Text* BaseText::TextComponent() {
    if (!cachedTextComponent.Get()) cachedTextComponent = GetComponent<Text>();
    return cachedTextComponent.Get();
}

// Throws instead of returning null; operation names the calling method in the message.
Text& BaseText::RequireText(const char* operation) {
    Text* text = GetTextComponent();
    if (!text) throw NotImplementedError(std::string("BaseText::") + operation + " on \"" + GetEntity().Name() +
                                         "\", which has no Text");
    return *text;
}

void BaseText::SetText(std::string_view text) { RequireText("SetText").SetText(text); }

// The temporary string lives until the call returns, and the virtual string overload does the
// work.
void BaseText::SetText(int number) { SetText(std::string_view(std::to_string(number))); }

Tween BaseText::TweenColor(const lh::Color& to, float duration) {
    return Tween::ColorTo(RequireText("TweenColor"), to, duration);
}

Tween BaseText::TweenFade(float to, float duration) { return Tween::FadeTo(RequireText("TweenFade"), to, duration); }

Tween BaseText::TweenText(std::string_view to, float duration) {
    Text& text = RequireText("TweenText");
    text.SetRichText(true);
    return Tween::TypeText(text, to, duration);
}

}  // namespace lh
