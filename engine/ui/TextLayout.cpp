/*
 * Turns a string into positioned glyphs, lines and textured quads, and measures strings without
 * touching that result. Layout resolves the faces, splits the text into style runs and shapes the
 * characters into glyphs_, with kerning_ kept parallel to it; BreakLines then cuts lines_ and
 * Place sets the coordinates. MeasureUnwrapped walks the same ForEachCharacter stream but only
 * adds up widths and heights, so both paths use the same advances and kerning. BuildQuads reads
 * glyphs_ and lines_, so it has to follow the Layout whose result it draws.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/TextUtf8.h"

namespace lh {

namespace detail {
/// The face and synthesised slant for each style, indexed by bold | italic << 1.
struct TextFaces {
    // Raw pointers, kept alive by the shared_ptrs that Resolve stores in `hold`. After a
    // successful Resolve no entry is null.
    const Font* face[4] = {};
    float slant[4] = {};
};
}  // namespace detail

namespace {

enum class CharKind : uint8_t { Glyph, Space, Newline };

// One instance serves a whole run: font, size, scale, slant, colour and metrics are set once, the
// rest changes per character. A callback must copy what it wants to keep.
struct Shaped {
    char32_t codepoint = 0;
    int glyph = 0;
    const Font* font = nullptr;
    float size = 0;
    float scale = 0;
    float advance = 0;
    Color color;
    float slant = 0;
    uint32_t byteOffset = 0;
    CharKind kind = CharKind::Glyph;
    FontMetrics metrics;  ///< of the face at this size
};

// Characters a line may break after; they keep their advance unless noted.
bool IsBreakingSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x205F || c == 0x3000;
}

// No-break spaces draw nothing either, but IsBreakingSpace leaves them out, so they offer no break
// point and count as part of the word.
bool HasNoInk(char32_t c) { return IsBreakingSpace(c) || c == 0xA0 || c == 0x202F; }

// Descent is negative below the baseline, so subtracting it adds height: ascent 24, descent -6 and
// gap 2 give a line height of 32.
FontMetrics MetricsOf(const Font& font, float scale) {
    FontMetrics m;
    m.ascent = float(font.AscentUnits()) * scale;
    m.descent = float(font.DescentUnits()) * scale;
    m.lineGap = float(font.LineGapUnits()) * scale;
    m.lineHeight = m.ascent - m.descent + m.lineGap;
    return m;
}

// Calls f(const Shaped&) for every character of the runs that takes part in layout: glyphs,
// spaces and newlines. Other control characters (carriage returns included) take no room.
template <class F>
void ForEachCharacter(std::string_view text, const std::vector<RichTextRun>& runs,
                      const TextLayoutSettings& settings, const detail::TextFaces& faces, F&& f) {
    for (const RichTextRun& run : runs) {
        const int style = (run.bold ? 1 : 0) | (run.italic ? 2 : 0);
        Shaped c;
        c.font = faces.face[style];
        c.slant = faces.slant[style];
        c.size = run.hasSize ? run.size : settings.fontSize;
        c.scale = c.font->Scale(c.size);
        c.metrics = MetricsOf(*c.font, c.scale);
        c.color = run.hasColor ? run.color.WithAlpha(run.color.a * settings.color.a) : settings.color;
        const int spaceGlyph = c.font->GlyphIndex(' ');
        const std::size_t end = std::size_t(run.begin) + run.length;
        // Cutting the view at the run's end stops the decoder from reading into the next run; a
        // sequence cut short there decodes to U+FFFD.
        const std::string_view stretch = text.substr(0, end);
        for (std::size_t i = run.begin; i < end;) {
            c.byteOffset = uint32_t(i);
            const unsigned char byte = static_cast<unsigned char>(stretch[i]);
            // ASCII bypasses the decoder. Next advances i itself, so only the ASCII path needs the
            // increment below.
            const char32_t cp = byte < 0x80 ? char32_t(byte) : TextUtf8::Next(stretch, i);
            if (byte < 0x80) ++i;
            c.codepoint = cp;
            if (cp == '\n') {
                c.kind = CharKind::Newline;
                c.glyph = 0;
                c.advance = 0;
            } else if ((cp < 0x20 && cp != '\t') || cp == 0x7F) {
                continue;
            } else if (cp == '\t') {
                c.kind = CharKind::Space;
                c.glyph = spaceGlyph;
                // A tab has a fixed width wherever the pen stands; there are no tab stops.
                c.advance = float(TextLayout::kTabSpaces * c.font->AdvanceUnits(spaceGlyph)) * c.scale;
            } else if (cp == 0x200B) {  // zero-width space: a break opportunity and nothing else
                c.kind = CharKind::Space;
                c.glyph = spaceGlyph;
                c.advance = 0;
            } else {
                c.kind = IsBreakingSpace(cp) ? CharKind::Space : CharKind::Glyph;
                c.glyph = c.font->GlyphIndex(cp);
                c.advance = float(c.font->AdvanceUnits(c.glyph)) * c.scale;
            }
            f(static_cast<const Shaped&>(c));
        }
    }
}

// The left neighbour, as far as kerning cares. Kerning applies between neighbours drawn with the
// same face at the same size.
struct Neighbour {
    const Font* font = nullptr;  ///< null at the start of a line
    float size = 0;
    int glyph = 0;

    // Glyph indexes mean something only within one face, hence the font test. A fresh Neighbour
    // has a null font, which matches no shaped character, so the first glyph after a reset gets 0.
    float KerningBefore(const Shaped& c) const {
        if (font != c.font || size != c.size) return 0;
        return float(c.font->KerningUnits(glyph, c.glyph)) * c.scale;
    }
    void Set(const Shaped& c) {
        font = c.font;
        size = c.size;
        glyph = c.glyph;
    }
};

// Descent takes the minimum because it is negative: -8 reaches lower than -5. lineHeight stays
// that of the first metrics; the line code here reads only the other three.
void Extend(FontMetrics& line, const FontMetrics& m, bool first) {
    if (first) {
        line = m;
        return;
    }
    line.ascent = std::max(line.ascent, m.ascent);
    line.descent = std::min(line.descent, m.descent);
    line.lineGap = std::max(line.lineGap, m.lineGap);
}

float SpacingOf(const TextLayoutSettings& settings) {
    // A NaN or infinite spacing would spread into every later baseline and the height, so it
    // counts as 1.
    return std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.0f;
}

}  // namespace

// Fills `faces` with pointers owned by `hold`, so `hold` must live as long as `faces` or any glyph
// made from it is used. On false, `faces` is not filled and must not be read.
bool TextLayout::Resolve(const TextLayoutSettings& settings, detail::TextFaces& faces,
                         std::shared_ptr<const Font> (&hold)[4]) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected too.
    if (!(settings.fontSize > 0) || !std::isfinite(settings.fontSize)) return false;
    hold[0] = settings.font ? settings.font : Font::Default().Value();
    if (!hold[0]) return false;  // the failure to find the default face is logged once by Font
    hold[1] = settings.boldFont;
    hold[2] = settings.italicFont;
    hold[3] = settings.boldItalicFont;
    const Font* regular = hold[0].get();
    const Font* bold = hold[1] ? hold[1].get() : regular;
    faces.face[0] = regular;
    faces.slant[0] = 0;
    faces.face[1] = bold;
    faces.slant[1] = 0;
    faces.face[2] = hold[2] ? hold[2].get() : regular;
    // A real italic face leans already, so only the substitute gets the slant.
    faces.slant[2] = hold[2] ? 0 : kSyntheticSlant;
    if (hold[3]) {
        faces.face[3] = hold[3].get();
        faces.slant[3] = 0;
    } else if (hold[2] && !hold[1]) {
        faces.face[3] = hold[2].get();
        faces.slant[3] = 0;
    } else {
        faces.face[3] = bold;
        faces.slant[3] = kSyntheticSlant;
    }
    return true;
}

// The result refers to `rich` or `plain`, so it is valid only until that buffer is used again.
// Layout and measuring pass separate buffers, which keeps them from overwriting each other's runs.
const std::vector<RichTextRun>& TextLayout::RunsOf(std::string_view text, const TextLayoutSettings& settings,
                                                   RichText& rich, std::vector<RichTextRun>& plain) {
    if (settings.richText) {
        rich.Parse(text);
        return rich.Runs();
    }
    plain.resize(1);
    plain[0] = RichTextRun{};
    plain[0].length = uint32_t(std::min<std::size_t>(text.size(), std::numeric_limits<uint32_t>::max()));
    return plain;
}

// Height grows line by line: the first adds its ascent, each later one the gap and depth of the
// line above plus its own ascent, times the spacing, and the last descent comes at the end. Two
// lines of ascent 24, descent -6, gap 2 at spacing 1 give 24 + (2 + 6 + 24) + 6 = 62, the same sum
// that Place arrives at.
TextLayout::Measure TextLayout::MeasureUnwrapped(std::string_view text, const TextLayoutSettings& settings) {
    detail::TextFaces faces;
    std::shared_ptr<const Font> hold[4];
    if (!Resolve(settings, faces, hold)) return {};
    const std::vector<RichTextRun>& runs = RunsOf(text, settings, measureRich_, measurePlainRun_);
    const float spacing = SpacingOf(settings);

    Measure result;
    bool anyLine = false, lineHasGlyph = false;
    FontMetrics line, previousLine, last;
    float x = 0;
    Neighbour previous;
    const auto finishLine = [&]() {
        // After a trailing newline the final line has no glyphs and takes that newline's metrics,
        // so "a" followed by a newline measures two lines high.
        const FontMetrics& m = lineHasGlyph ? line : last;
        result.height +=
            anyLine ? (previousLine.lineGap - previousLine.descent + m.ascent) * spacing : m.ascent;
        previousLine = m;
        anyLine = true;
        result.width = std::max(result.width, x);
    };
    bool anyCharacter = false;
    ForEachCharacter(text, runs, settings, faces, [&](const Shaped& c) {
        anyCharacter = true;
        if (c.kind == CharKind::Newline) {
            last = c.metrics;  // an empty line takes the newline's size
            finishLine();
            x = 0;
            // Makes the next Extend overwrite `line`, so a tall line does not pass its metrics on
            // to the one below.
            lineHasGlyph = false;
            previous = Neighbour{};
            return;
        }
        const float step = previous.KerningBefore(c) + c.advance;
        x += step;
        // Metrics change only with face or size, so they are merged only then. The reset of
        // `previous` after a newline makes the first character of each line pass this test.
        if (c.font != previous.font || c.size != previous.size) {
            last = c.metrics;
            Extend(line, last, !lineHasGlyph);
        }
        lineHasGlyph = true;
        previous.Set(c);
    });
    // Text made only of skipped characters, such as a lone carriage return, measures 0 by 0 like
    // empty text.
    if (!anyCharacter) return {};
    finishLine();
    result.height -= previousLine.descent;
    return result;
}

float TextLayout::PreferredWidth(std::string_view text, const TextLayoutSettings& settings) {
    return MeasureUnwrapped(text, settings).width;
}

// Runs the whole measurement again, so asking for both width and height walks the text twice.
float TextLayout::PreferredHeight(std::string_view text, const TextLayoutSettings& settings) {
    return MeasureUnwrapped(text, settings).height;
}

// Appends a line over glyphs [first, end) and stamps its index on them. An empty range keeps the
// `fallback` metrics, because a blank line still needs a height. Place fills in x and baseline
// later.
void TextLayout::AddLine(uint32_t first, uint32_t end, float width, const FontMetrics& fallback) {
    TextLine line;
    line.firstGlyph = first;
    line.glyphCount = end - first;
    line.width = width;
    FontMetrics m = fallback;
    for (uint32_t j = first; j < end; ++j) {
        const LaidOutGlyph& g = glyphs_[j];
        Extend(m, MetricsOf(*g.font, g.font->Scale(g.size)), j == first);
        glyphs_[j].line = uint32_t(lines_.size());
    }
    line.ascent = m.ascent;
    line.descent = m.descent;
    line.lineGap = m.lineGap;
    lines_.push_back(line);
}

// Fills each line greedily and cuts it when a glyph does not fit. A space never triggers the cut,
// so spaces may run past the limit; those at the end of a paragraph stay in its last line and
// count in its width.
void TextLayout::BreakLines(float maxWidth, bool wrap) {
    wrap = wrap && std::isfinite(maxWidth);
    // Room for rounding, so that a rectangle exactly as wide as the preferred width keeps one line.
    const float limit = maxWidth + 1e-4f * std::max(1.0f, std::fabs(maxWidth));
    const auto isSpace = [&](uint32_t i) { return IsBreakingSpace(glyphs_[i].codepoint); };
    const uint32_t count = uint32_t(glyphs_.size());
    uint32_t start = 0;
    // Runs once more than there are newlines, so the text after the last newline gets its own line
    // even when it is empty.
    for (std::size_t p = 0; p <= paragraphEnd_.size(); ++p) {
        const uint32_t end = p < paragraphEnd_.size() ? paragraphEnd_[p] : count;
        const FontMetrics& fallback = p < paragraphMetrics_.size() ? paragraphMetrics_[p] : lastMetrics_;
        uint32_t s = start, i = start;
        float x = 0;
        bool haveBreak = false;
        uint32_t breakBegin = 0, breakEnd = 0;
        float widthAtBreak = 0;
        while (i < end) {
            // The first glyph of a line ignores its kerning, since its left neighbour is on
            // another line. Place must follow the same rule, or the pen would not end at the
            // line's width.
            const float step = (i == s ? 0.0f : kerning_[i]) + glyphs_[i].advance;
            // `i > s` puts at least one glyph on each wrapped line, so the loop advances even when
            // the width is zero or negative.
            if (wrap && i > s && !isSpace(i) && x + step > limit) {
                // With glyphs 10 wide and a width of 50, "abc def" overflows at e (60): the line
                // becomes "abc" with width 30, the space is dropped, and the new line starts at d
                // with x = 10. Spaces at the very start of a line are no break point, as breaking
                // there would leave an empty line.
                if (haveBreak && breakBegin > s) {
                    // Break at the last run of spaces; the spaces belong to neither line.
                    AddLine(s, breakBegin, widthAtBreak, fallback);
                    for (uint32_t j = breakBegin; j < breakEnd; ++j) glyphs_[j].line = kNoLine;
                    s = breakEnd;
                    x = 0;
                    for (uint32_t j = s; j < i; ++j) x += (j == s ? 0.0f : kerning_[j]) + glyphs_[j].advance;
                } else {
                    AddLine(s, i, x, fallback);  // a word wider than the line: break inside it
                    s = i;
                    x = 0;
                }
                haveBreak = false;
                continue;  // weigh glyph i again against the new line
            }
            if (isSpace(i)) {
                // Adjacent spaces merge into one run; widthAtBreak stays at the width before the
                // first, so a line cut here excludes them all.
                if (!(haveBreak && breakEnd == i)) {
                    breakBegin = i;
                    widthAtBreak = x;
                }
                breakEnd = i + 1;
                haveBreak = true;
            }
            x += step;
            ++i;
        }
        AddLine(s, end, x, fallback);
        start = end;
    }
}

// Works in two passes, because vertical alignment needs the block's height before any final
// baseline is known. Y points up, so at positive spacing later lines get smaller baselines.
void TextLayout::Place(const TextLayoutSettings& settings, const Rect& rect) {
    const float spacing = SpacingOf(settings);
    // Baselines relative to the first one, and the block's height.
    float baseline = 0;
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        if (k > 0) {
            const TextLine& above = lines_[k - 1];
            baseline -= (above.lineGap - above.descent + lines_[k].ascent) * spacing;
        }
        lines_[k].baseline = baseline;
        width_ = std::max(width_, lines_[k].width);
    }
    height_ = lines_.empty() ? 0.0f : lines_.front().ascent - baseline - lines_.back().descent;

    // For a block 62 high in a rectangle with y 0 and height 100, top is 100 for upper, 50 + 31 =
    // 81 for middle and 62 for lower.
    float top = rect.YMax();
    if (VerticalPart(settings.alignment) == 1) top = rect.y + 0.5f * rect.height + 0.5f * height_;
    if (VerticalPart(settings.alignment) == 2) top = rect.y + height_;
    const float firstBaseline = lines_.empty() ? top : top - lines_.front().ascent;
    const int horizontal = HorizontalPart(settings.alignment);
    for (TextLine& line : lines_) {
        line.baseline += firstBaseline;
        line.x = rect.x;
        if (horizontal == 1) line.x = rect.x + 0.5f * (rect.width - line.width);
        if (horizontal == 2) line.x = rect.x + rect.width - line.width;
        float pen = line.x;
        for (uint32_t j = line.firstGlyph; j < line.firstGlyph + line.glyphCount; ++j) {
            LaidOutGlyph& g = glyphs_[j];
            if (j != line.firstGlyph) pen += kerning_[j];
            g.x = pen;
            g.baseline = line.baseline;
            pen += g.advance;
        }
    }
}

// Clears everything first, so a failed Resolve or empty text leaves an empty result rather than
// the previous one. held_ keeps the fonts alive that glyphs_ refers to by raw pointer.
void TextLayout::Layout(std::string_view text, const TextLayoutSettings& settings, const Rect& rect) {
    glyphs_.clear();
    kerning_.clear();
    paragraphEnd_.clear();
    paragraphMetrics_.clear();
    lines_.clear();
    quads_.clear();
    width_ = height_ = 0;
    detail::TextFaces faces;
    if (!Resolve(settings, faces, held_)) return;
    const std::vector<RichTextRun>& runs = RunsOf(text, settings, rich_, plainRun_);

    bool anyCharacter = false;
    Neighbour previous;
    ForEachCharacter(text, runs, settings, faces, [&](const Shaped& c) {
        anyCharacter = true;
        lastMetrics_ = c.metrics;
        if (c.kind == CharKind::Newline) {
            // Newlines have no glyph, so a paragraph's end is stored as a glyph index. Two
            // newlines in a row store the same index twice, which gives an empty line.
            paragraphEnd_.push_back(uint32_t(glyphs_.size()));
            paragraphMetrics_.push_back(lastMetrics_);
            previous = Neighbour{};
            return;
        }
        // Exactly one entry per glyph: BreakLines and Place use the same index for kerning_ and
        // glyphs_.
        kerning_.push_back(previous.KerningBefore(c));
        LaidOutGlyph g;
        g.codepoint = c.codepoint;
        g.glyph = c.glyph;
        g.font = c.font;
        g.size = c.size;
        g.advance = c.advance;
        g.color = c.color;
        g.slant = c.slant;
        g.byteOffset = c.byteOffset;
        glyphs_.push_back(g);
        previous.Set(c);
    });
    if (!anyCharacter) return;
    BreakLines(rect.width, settings.wrap);
    Place(settings, rect);
}

const std::vector<GlyphQuad>& TextLayout::BuildQuads(GlyphAtlas& atlas, float rasterScale) {
    quads_.clear();
    if (!(rasterScale > 0) || !std::isfinite(rasterScale)) rasterScale = 1;
    // Going through the lines, not glyphs_ directly, leaves out the spaces swallowed by a wrap,
    // whose positions were never set.
    for (const TextLine& line : lines_) {
        for (uint32_t j = line.firstGlyph; j < line.firstGlyph + line.glyphCount; ++j) {
            const LaidOutGlyph& g = glyphs_[j];
            if (HasNoInk(g.codepoint)) continue;
            // Capped while still a float, so a huge size cannot overflow the integer conversion
            // below.
            const float scaled = std::min(g.size * rasterScale, float(GlyphAtlas::kMaxPixelSize));
            // Below the cap, size 10.5 at scale 1.5 gives 15.75, drawn at 16 pixels, and k becomes
            // 10.5 / 16 = 0.65625 units per pixel. Tiny sizes that round to 0 are raised to 1,
            // which also keeps that division valid.
            const int pixels = std::clamp(int(std::lround(scaled)), 1, GlyphAtlas::kMaxPixelSize);
            const AtlasGlyph& a = atlas.Get(*g.font, g.glyph, pixels);
            if (a.status != AtlasGlyph::Status::Placed) continue;
            // UI units per bitmap pixel: exact even when the raster size was rounded.
            const float k = g.size / float(pixels);
            const float left = g.x + float(a.left) * k, right = left + float(a.width) * k;
            const float top = g.baseline + float(a.top) * k, bottom = top - float(a.height) * k;
            // Shears around the baseline: at slant 0.2 a corner 10 above it moves 2 to the right,
            // one 5 below moves 1 to the left.
            const auto at = [&](float x, float y) { return Vector2(x + g.slant * (y - g.baseline), y); };
            GlyphQuad q;
            q.corners[0] = at(left, bottom);
            q.corners[1] = at(right, bottom);
            q.corners[2] = at(right, top);
            q.corners[3] = at(left, top);
            q.u0 = a.u0;
            q.v0 = a.v0;
            q.u1 = a.u1;
            q.v1 = a.v1;
            q.page = a.page;
            q.color = g.color;
            quads_.push_back(q);
        }
    }
    return quads_;
}

}  // namespace lh
