/*
 * Counts and cuts text by visible character, leaving rich text to RichText and plain text to
 * TextUtf8.
 */
#include "engine/tween/targets/Typewriter.h"

#include "engine/ui/RichText.h"
#include "engine/ui/TextUtf8.h"

namespace lh::detail {

int Typewriter::CountVisible(std::string_view text, bool richText) {
    return static_cast<int>(richText ? RichText::CountVisible(text) : TextUtf8::CountCodepoints(text));
}

std::string_view Typewriter::Prefix(std::string_view text, int n, bool richText) {
    if (n <= 0) return {};
    if (richText) return RichText::VisiblePrefix(text, static_cast<size_t>(n));
    size_t i = 0;
    // i is a byte offset: for "é1" and n = 1 it stops at 2.
    for (int seen = 0; seen < n && i < text.size(); ++seen) TextUtf8::Next(text, i);
    return text.substr(0, i);
}

}  // namespace lh::detail
