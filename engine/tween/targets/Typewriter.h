#pragma once
// Typewriter reveal: the first `n` visible characters of a text. Characters are code points;
// with rich text, tags are recognised exactly as the UI text draws them (RichText), count as
// no character and are never cut, and the tags right after the n-th character come with it,
// so a reveal never shows half a tag or leaves a closing tag behind.
#include <string_view>

namespace lh::detail {

struct Typewriter {
    /// Visible characters of `text`.
    static int CountVisible(std::string_view text, bool richText);
    /// The prefix of `text` that shows its first `n` visible characters (a view into it);
    /// empty for n <= 0, the whole text for n >= CountVisible.
    static std::string_view Prefix(std::string_view text, int n, bool richText);
};

}  // namespace lh::detail
