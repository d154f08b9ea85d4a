#pragma once
// UTF-8 decoding for text that comes from content, saves and the network: it never fails and
// never reads past the end, so text of any origin can be measured and drawn.
#include <cstddef>
#include <string>
#include <string_view>

namespace lh {

struct TextUtf8 {
    /// What an ill-formed byte sequence decodes to.
    static constexpr char32_t kReplacement = 0xFFFD;

    /// Decodes the codepoint that starts at text[index] and moves index past it. Requires
    /// index < text.size(). An ill-formed sequence (stray continuation byte, truncated or overlong
    /// sequence, surrogate, value above U+10FFFF) yields U+FFFD and skips its maximal ill-formed
    /// prefix (at least one byte), the replacement practice Unicode recommends, so one damaged byte
    /// costs one replacement character and never swallows the text after it.
    static char32_t Next(std::string_view text, std::size_t& index);

    /// Number of codepoints Next() yields over the whole text.
    static std::size_t CountCodepoints(std::string_view text);

    /// Appends the UTF-8 form of `codepoint`; a surrogate or a value above U+10FFFF appends U+FFFD.
    static void Append(std::string& out, char32_t codepoint);
};

}  // namespace lh
