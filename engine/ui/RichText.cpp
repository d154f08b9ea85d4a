/*
 * Splits tagged UI text into styled runs, and counts, cuts or strips its visible characters. Walk
 * scans the bytes once and asks MatchTag about each '<' it meets; Parse, CountVisible,
 * VisiblePrefix and StripTags differ just in the callbacks they pass to it, so they agree on what
 * is a tag and what is literal text. Walk also counts the open tags of each kind, and Parse
 * depends on that count to keep its colour and size stacks balanced. Malformed markup raises no
 * error and stays in the visible text.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/CharConv.h"
#include "engine/ui/TextUtf8.h"

namespace lh {
namespace {

// kKindCount sizes Walk's array of open-tag counters, so it has to stay last.
enum Kind { kColor, kSize, kBold, kItalic, kKindCount };

// Result of MatchTag. The color and size fields carry a value just for an opening tag of that
// kind; a closing tag leaves them at their defaults.
struct Tag {
    Kind kind = kBold;
    bool closing = false;
    Color color;
    float size = 0;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Returns 0..15, or -1 for a non-hex character. Folding to lower case first lets one range serve
// both cases: 'F' becomes 'f', giving 5 + 10 = 15.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The character check comes before the conversion so that signs, exponents and words are refused
// whatever the number parser would accept: "1e3" stops at 'e', "-5" at '-'. `out` is written after
// the last check has passed.
bool ParseSize(std::string_view value, float& out) {
    int digits = 0, dots = 0;
    for (char c : value) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            return false;
    }
    if (digits == 0 || dots > 1) return false;
    float size = 0;
    const auto [end, ec] = FromChars(value.data(), value.data() + value.size(), size);
    if (ec != std::errc() || end != value.data() + value.size()) return false;
    // Zero passes the character check and is refused here; kMaxSize itself is accepted.
    if (!(size > 0 && size <= RichText::kMaxSize)) return false;
    out = size;
    return true;
}

// The length of the tag at text[pos] ('<'), or 0 when what starts there is not a well-formed tag.
// Whether a closing tag has something to close is decided by the caller.
std::size_t MatchTag(std::string_view text, std::size_t pos, Tag& tag) {
    std::size_t close = pos + 1;
    // The '>' must lie before this limit, so a tag of exactly kMaxTagLength bytes still matches.
    // The limit also bounds the work spent on a stray '<'. The scan stops at a second '<' too: in
    // "<<b>" the first is literal and the second starts a tag.
    const std::size_t limit = std::min(text.size(), pos + RichText::kMaxTagLength);
    while (close < limit && text[close] != '>' && text[close] != '<' && text[close] != '\n') ++close;
    if (close >= limit || text[close] != '>') return 0;
    // For "<b>" at position 0, close is 2, inner is "b" and length is 3.
    std::string_view inner = text.substr(pos + 1, close - pos - 1);
    const std::size_t length = close - pos + 1;
    if (!inner.empty() && inner[0] == '/') {
        inner.remove_prefix(1);
        tag.closing = true;
        // Names are compared whole, with no trimming, so "</b >" is literal text.
        if (EqualsIgnoreCase(inner, "b"))
            tag.kind = kBold;
        else if (EqualsIgnoreCase(inner, "i"))
            tag.kind = kItalic;
        else if (EqualsIgnoreCase(inner, "color"))
            tag.kind = kColor;
        else if (EqualsIgnoreCase(inner, "size"))
            tag.kind = kSize;
        else
            return 0;
        return length;
    }
    tag.closing = false;
    if (EqualsIgnoreCase(inner, "b")) {
        tag.kind = kBold;
        return length;
    }
    if (EqualsIgnoreCase(inner, "i")) {
        tag.kind = kItalic;
        return length;
    }
    // The first '=' splits name from value. Spaces count as part of either side, so "<size = 20>"
    // yields the name "size " and is no tag.
    const std::size_t equals = inner.find('=');
    if (equals == std::string_view::npos) return 0;
    const std::string_view name = inner.substr(0, equals);
    std::string_view value = inner.substr(equals + 1);
    // Requiring two characters keeps a lone quote from serving as both the opening and the closing
    // one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (EqualsIgnoreCase(name, "color")) {
        tag.kind = kColor;
        return RichText::ParseColor(value, tag.color) ? length : 0;
    }
    if (EqualsIgnoreCase(name, "size")) {
        tag.kind = kSize;
        return ParseSize(value, tag.size) ? length : 0;
    }
    return 0;
}

// Calls onText(begin, end) for each stretch of visible text (returning false stops the walk) and
// onTag(tag) for each tag, in order.
template <class OnText, class OnTag>
void Walk(std::string_view text, OnText&& onText, OnTag&& onTag) {
    int open[kKindCount] = {};
    std::size_t literalStart = 0, pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '<') {
            Tag tag;
            std::size_t length = MatchTag(text, pos, tag);
            // A closing tag with nothing of its kind open becomes literal, so "</b>x" shows all
            // five characters. This keeps the counters from going below zero and Parse from
            // popping an empty stack.
            if (length && tag.closing && open[tag.kind] == 0) length = 0;
            if (length) {
                // Text before the tag is delivered before the tag takes effect, so it keeps the
                // earlier style. Adjacent tags produce no empty stretch.
                if (pos > literalStart && !onText(literalStart, pos)) return;
                open[tag.kind] += tag.closing ? -1 : 1;
                onTag(tag);
                pos += length;
                literalStart = pos;
                continue;
            }
        }
        // literalStart does not move here, so a rejected '<' joins the text around it in one
        // stretch.
        ++pos;  // '<' is ASCII, so stepping bytes never lands one inside a multi-byte character
    }
    if (pos > literalStart) onText(literalStart, pos);
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
        // 255. The length check above ensures each digit has its partner.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[i / 2] = uint8_t(hi * 16 + lo);
        }
        out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    struct Named {
        std::string_view name;
        uint32_t rgb;
    };
    static constexpr Named kNames[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF},   {"red", 0xFF0000},     {"green", 0x008000},
        {"lime", 0x00FF00},  {"blue", 0x0000FF},    {"yellow", 0xFFFF00},  {"cyan", 0x00FFFF},
        {"aqua", 0x00FFFF},  {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"gray", 0x808080},
        {"grey", 0x808080},  {"silver", 0xC0C0C0},  {"maroon", 0x800000},  {"olive", 0x808000},
        {"navy", 0x000080},  {"purple", 0x800080},  {"teal", 0x008080},    {"orange", 0xFFA500},
        {"brown", 0xA52A2A},
    };
    for (const Named& named : kNames) {
        if (EqualsIgnoreCase(value, named.name)) {
            // Each cast keeps the low byte: for orange, 0xFFA500 >> 8 is 0xFFA5, cut to 0xA5.
            out = Color::FromBytes(uint8_t(named.rgb >> 16), uint8_t(named.rgb >> 8), uint8_t(named.rgb));
            return true;
        }
    }
    return false;
}

void RichText::Parse(std::string_view text) {
    // Tags left unclosed in the previous text leave entries on the style stacks, so these must be
    // emptied as well.
    runs_.clear();
    colors_.clear();
    sizes_.clear();
    // Offsets are 32-bit; nothing on screen comes near 4 GiB.
    if (text.size() > std::numeric_limits<uint32_t>::max())
        text = text.substr(0, std::numeric_limits<uint32_t>::max());
    // Counters, not flags, because tags nest: in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0, italic = 0;
    Walk(
        text,
        [&](std::size_t begin, std::size_t end) {
            RichTextRun run;
            run.begin = uint32_t(begin);
            run.length = uint32_t(end - begin);
            run.hasColor = !colors_.empty();
            if (run.hasColor) run.color = colors_.back();
            run.hasSize = !sizes_.empty();
            if (run.hasSize) run.size = sizes_.back();
            run.bold = bold > 0;
            run.italic = italic > 0;
            runs_.push_back(run);
            return true;
        },
        [&](const Tag& tag) {
            switch (tag.kind) {
                case kColor:
                    // The back of the stack is the innermost colour, so a closing tag restores the
                    // enclosing one: in "<color=red>a<color=blue>b</color>c</color>" the c is red
                    // again.
                    tag.closing ? colors_.pop_back() : colors_.push_back(tag.color);
                    break;
                case kSize:
                    tag.closing ? sizes_.pop_back() : sizes_.push_back(tag.size);
                    break;
                case kBold:
                    bold += tag.closing ? -1 : 1;
                    break;
                case kItalic:
                    italic += tag.closing ? -1 : 1;
                    break;
                case kKindCount:
                    break;
            }
        });
}

std::size_t RichText::CountVisible(std::string_view text) {
    std::size_t count = 0;
    Walk(
        text,
        [&](std::size_t begin, std::size_t end) {
            count += TextUtf8::CountCodepoints(text.substr(begin, end - begin));
            return true;
        },
        [](const Tag&) {});
    return count;
}

// The cut is made at the first visible character beyond the budget, which is how trailing tags get
// included. For "<b>ab</b>c" and a count of 2, a and b use up the budget and the cut falls at c,
// giving "<b>ab</b>". If the budget is never exceeded, the whole text is returned.
std::string_view RichText::VisiblePrefix(std::string_view text, std::size_t visibleCount) {
    std::size_t remaining = visibleCount, cut = text.size();
    Walk(
        text,
        [&](std::size_t begin, std::size_t end) {
            // Decode within the stretch only, exactly as the layout does.
            const std::string_view stretch = text.substr(0, end);
            for (std::size_t i = begin; i < end;) {
                if (remaining == 0) {
                    cut = i;
                    return false;
                }
                TextUtf8::Next(stretch, i);
                --remaining;
            }
            return true;
        },
        [](const Tag&) {});
    return text.substr(0, cut);
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    Walk(
        text,
        [&](std::size_t begin, std::size_t end) {
            out.append(text.substr(begin, end - begin));
            return true;
        },
        [](const Tag&) {});
    return out;
}

}  // namespace lh
