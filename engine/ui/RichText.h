#pragma once
// Inline style tags in UI text:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=NAME> ... </color>   NAME: a basic colour name (below)
//   <size=N> ... </size>    N: em size in UI units, a decimal number in (0, kMaxSize]
//   <b> ... </b>  <i> ... </i>
// Tag names are case-insensitive; a value may be wrapped in double quotes. Tags nest; each closing
// tag ends the innermost open tag of its own kind. Anything else that starts with '<' (an unknown
// tag, a malformed value, a closing tag with nothing of its kind open, a '<' with no '>') is kept
// as literal text, so a typo shows up on screen instead of swallowing text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace lh {

/// A stretch of visible text with one style.
struct RichTextRun {
    uint32_t begin = 0;   ///< byte offset of the run's text in the parsed string
    uint32_t length = 0;  ///< bytes
    bool hasColor = false;
    Color color;  ///< the innermost <color> in effect; meaningful when hasColor
    bool hasSize = false;
    float size = 0;  ///< the innermost <size> in effect, UI units; meaningful when hasSize
    bool bold = false;
    bool italic = false;

    std::string_view Text(std::string_view source) const { return source.substr(begin, length); }
};

class RichText {
public:
    static constexpr float kMaxSize = 4096;
    /// A tag longer than this (in bytes, '<' and '>' included) is literal text.
    static constexpr std::size_t kMaxTagLength = 64;

    /// Splits `text` into runs of uniform style, in order; tags vanish. Never fails. The run storage
    /// is reused from call to call (no allocation once it has grown to the text's needs).
    void Parse(std::string_view text);
    const std::vector<RichTextRun>& Runs() const { return runs_; }

    /// "#RRGGBB", "#RRGGBBAA" (hex, either case) or a name: black, white, red, green (#008000),
    /// lime (#00FF00), blue, yellow, cyan, aqua, magenta, fuchsia, gray, grey, silver, maroon,
    /// olive, navy, purple, teal, orange, brown. Leaves `out` unchanged and returns false otherwise.
    static bool ParseColor(std::string_view value, Color& out);

    /// Number of visible characters (codepoints outside tags; see TextUtf8 for ill-formed bytes).
    static std::size_t CountVisible(std::string_view text);
    /// The shortest prefix of `text` holding the first `visibleCount` visible characters, extended
    /// over the tags that directly follow them. It never cuts a tag, so a typewriter reveal shows
    /// no half tag; VisiblePrefix(t, CountVisible(t)) == t. A view into `text`.
    static std::string_view VisiblePrefix(std::string_view text, std::size_t visibleCount);
    /// The visible text alone.
    static std::string StripTags(std::string_view text);

private:
    std::vector<RichTextRun> runs_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
};

}  // namespace lh
