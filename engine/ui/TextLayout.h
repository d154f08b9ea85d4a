#pragma once
// Lays out (rich) text in a rectangle: line breaking, alignment and line spacing, giving positioned
// glyphs and lines, and from them textured quads through a GlyphAtlas; also measures text for
// layout groups (preferred width and height).
//
// Units are UI units (pixels at canvas scale 1) in the caller's space, y up. A TextLayout keeps its
// buffers from call to call, so measuring or laying out text of a size met before allocates nothing.
// Main thread only, like the fonts it reads.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAlignment.h"

namespace lh {

namespace detail {
struct TextFaces;
}

struct TextLayoutSettings {
    /// The face of plain text; null means Font::Default() (DejaVu Sans Bold).
    std::shared_ptr<const Font> font;
    /// Face for <b>; null means `font` (the default face is bold already).
    std::shared_ptr<const Font> boldFont;
    /// Face for <i>; null means `font`, slanted.
    std::shared_ptr<const Font> italicFont;
    /// Face for <b><i>; null means the bold face slanted, or the italic face when only that is set.
    std::shared_ptr<const Font> boldItalicFont;
    /// Em size of text outside <size> tags, UI units. Nothing is laid out unless it is > 0.
    float fontSize = 32;
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Break lines to fit the rectangle's width: at spaces, or inside a word that does not fit on a
    /// line of its own. Newlines always break.
    bool wrap = true;
    /// Distance between baselines as a multiple of the line height (1 = the font's own spacing).
    float lineSpacing = 1;
    /// Interpret tags (see RichText); when false every character shows as written.
    bool richText = true;
    /// Colour of text outside <color> tags. A tag's colour replaces the RGB and the tag's alpha is
    /// multiplied by this alpha, so fading the text fades tagged words too.
    Color color = Color::White();
};

/// One character as laid out (newlines and other control characters get none).
struct LaidOutGlyph {
    char32_t codepoint = 0;
    int glyph = 0;               ///< glyph index in `font`
    const Font* font = nullptr;  ///< valid while the TextLayout that made it keeps this result
    float size = 0;              ///< em size, UI units
    float x = 0;                 ///< pen position (start of the advance), kerning included
    float baseline = 0;          ///< y of the line's baseline
    float advance = 0;           ///< own advance width, UI units
    Color color;
    float slant = 0;          ///< synthesised italic: x shift per unit of height above the baseline
    uint32_t byteOffset = 0;  ///< where the character starts in the laid-out string
    uint32_t line = 0;        ///< index in Lines(); kNoLine (x, baseline unset) for spaces a wrap swallowed
};

struct TextLine {
    uint32_t firstGlyph = 0;  ///< range in Glyphs()
    uint32_t glyphCount = 0;
    float x = 0;         ///< left end of the line after alignment
    float baseline = 0;  ///< y of the baseline
    float width = 0;     ///< sum of the advances and kerning of its glyphs
    float ascent = 0;    ///< highest ascent of its glyphs' fonts above the baseline (> 0)
    float descent = 0;   ///< lowest descent below the baseline (< 0)
    float lineGap = 0;   ///< largest line gap of its glyphs' fonts
};

/// A textured quad for one glyph.
struct GlyphQuad {
    /// Bottom-left, bottom-right, top-right, top-left, UI units (slanted when italic is synthesised).
    Vector2 corners[4];
    /// Texture coordinates of the top-left (u0, v0) and bottom-right (u1, v1) corners; see AtlasGlyph.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;  ///< atlas page
    Color color;
};

class TextLayout {
public:
    static constexpr uint32_t kNoLine = 0xFFFFFFFFu;
    /// Horizontal shear of synthesised italics.
    static constexpr float kSyntheticSlant = 0.2f;
    /// A tab advances by this many spaces.
    static constexpr int kTabSpaces = 4;

    /// Lays `text` out in `rect`. The block of lines is placed vertically by the alignment (upper:
    /// first line's ascent touches the top; lower: last line's descent touches the bottom; middle:
    /// centred) and each line horizontally within the width. Text that does not fit overflows the
    /// rectangle; nothing is clipped. Replaces the previous layout's Glyphs(), Lines() and Quads().
    void Layout(std::string_view text, const TextLayoutSettings& settings, const Rect& rect);

    const std::vector<LaidOutGlyph>& Glyphs() const { return glyphs_; }
    const std::vector<TextLine>& Lines() const { return lines_; }
    /// Widest line of the last layout.
    float Width() const { return width_; }
    /// From the first line's ascent to the last line's descent (0 for no lines).
    float Height() const { return height_; }

    /// Quads of the last Layout(), rasterising missing glyphs into `atlas` at em size
    /// round(size × rasterScale) pixels (pass the canvas scale for crisp text on a scaled canvas).
    /// Quads stay in UI units. Glyphs without ink or that could not be drawn give no quad.
    const std::vector<GlyphQuad>& BuildQuads(GlyphAtlas& atlas, float rasterScale = 1);
    const std::vector<GlyphQuad>& Quads() const { return quads_; }

    /// Width of the widest line when lines break at newlines only: the sum of its characters'
    /// advances and kerning, spaces included. 0 for empty text. Leaves the last layout untouched.
    float PreferredWidth(std::string_view text, const TextLayoutSettings& settings);
    /// Height of the lines when they break at newlines only (see Height()). Leaves the last layout
    /// untouched.
    float PreferredHeight(std::string_view text, const TextLayoutSettings& settings);

private:
    struct Measure {
        float width = 0, height = 0;
    };
    Measure MeasureUnwrapped(std::string_view text, const TextLayoutSettings& settings);
    bool Resolve(const TextLayoutSettings& settings, detail::TextFaces& faces,
                 std::shared_ptr<const Font> (&hold)[4]);
    const std::vector<RichTextRun>& RunsOf(std::string_view text, const TextLayoutSettings& settings,
                                           RichText& rich, std::vector<RichTextRun>& plain);
    void BreakLines(float maxWidth, bool wrap);
    void AddLine(uint32_t first, uint32_t end, float width, const FontMetrics& fallback);
    void Place(const TextLayoutSettings& settings, const Rect& rect);

    RichText rich_, measureRich_;
    std::vector<RichTextRun> plainRun_, measurePlainRun_;
    std::shared_ptr<const Font> held_[4];
    std::vector<LaidOutGlyph> glyphs_;
    std::vector<float> kerning_;                 ///< kerning before each glyph, relative to the previous one
    std::vector<uint32_t> paragraphEnd_;         ///< glyph index at which each newline-ended paragraph ends
    std::vector<FontMetrics> paragraphMetrics_;  ///< metrics of the newline closing each paragraph
    FontMetrics lastMetrics_;                    ///< metrics of the last character, newlines included
    std::vector<TextLine> lines_;
    std::vector<GlyphQuad> quads_;
    float width_ = 0, height_ = 0;
};

}  // namespace lh
