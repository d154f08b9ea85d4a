#pragma once
// A TrueType face: loading (checked, never trusting the file), vertical metrics, advances and
// kerning, and glyph rasterisation for the glyph atlas. A font size is the em size in pixels (UI
// units at canvas scale 1): at size 32 a glyph designed one em tall is 32 pixels tall.
//
// Fonts are immutable once loaded and shared by handle. They keep small lookup caches, so like the
// rest of the engine they are used from the main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

struct stbtt_fontinfo;

namespace lh {

namespace detail {
class FontValidator;
}

class Font;

/// Vertical metrics at one font size, in pixels; y grows upwards from the baseline.
struct FontMetrics {
    float ascent = 0;      ///< top of the tallest designed glyph above the baseline (> 0)
    float descent = 0;     ///< bottom of the deepest designed glyph, below the baseline (< 0)
    float lineGap = 0;     ///< extra space the design asks for between lines (>= 0)
    float lineHeight = 0;  ///< baseline-to-baseline distance: ascent - descent + lineGap
};

/// The faces found in the font directory (see Font::FontDirectory()).
enum class FontStyle : uint8_t { Regular, Bold, Italic, BoldItalic };

/// A glyph rasterised by Font::RasterizeGlyph: one byte of coverage per pixel, rows top to bottom.
struct GlyphBitmap {
    int width = 0, height = 0;  ///< pixels; both 0 for a glyph with no ink (a space)
    int left = 0;               ///< left edge relative to the pen position, pixels
    int top = 0;                ///< top edge above the baseline, pixels (y up)
};

/// The outcome of loading a font: a shared handle, or a message naming the file and the reason.
using FontResult = Result<std::shared_ptr<const Font>>;

class Font {
public:
    /// Files bigger than this are refused before they are read.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
    /// The directory searched for the built-in faces unless overridden.
    static constexpr std::string_view kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
    /// Environment variable that overrides kDefaultDirectory.
    static constexpr const char* kDirectoryVariable = "LONGHAND_FONT_DIR";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // --- loading ---

    /// Loads the TrueType file at `path`, or returns the one already loaded from that path (the
    /// process-wide cache is keyed by the lexically normalised path; failures are not cached, so a
    /// file that appears later loads then). A missing, unreadable, oversized, truncated or damaged
    /// file gives an error naming the path and the reason; fonts with PostScript (CFF) outlines are
    /// refused. Only the first face of a collection is used.
    static FontResult Load(std::string_view path);
    /// Makes an uncached font from bytes already in memory; `name` stands in for the path in
    /// messages and Name().
    static FontResult FromMemory(std::vector<uint8_t> bytes, std::string name);
    /// The default UI face: DejaVu Sans Bold, DejaVuSans-Bold.ttf in FontDirectory().
    static FontResult Default() { return Builtin(FontStyle::Bold); }
    /// DejaVu Sans in the given style from FontDirectory() (DejaVuSans.ttf, DejaVuSans-Bold.ttf,
    /// DejaVuSans-Oblique.ttf, DejaVuSans-BoldOblique.ttf). Cheap after the first call.
    static FontResult Builtin(FontStyle style);
    /// The file name Builtin(style) loads.
    static std::string_view BuiltinFileName(FontStyle style);
    /// The directory of the built-in faces: the last SetFontDirectory() value if not empty, else
    /// the environment variable kDirectoryVariable if set and not empty, else kDefaultDirectory.
    static std::string FontDirectory();
    /// Overrides the font directory; an empty string removes the override. Takes effect for the
    /// next Builtin() call; fonts already handed out stay valid.
    static void SetFontDirectory(std::string directory);
    /// Forgets every cached font (handles already handed out stay valid). For tests and reloads.
    static void ClearCache();

    // --- identity ---

    /// The path it was loaded from (or the name given to FromMemory).
    const std::string& Name() const { return name_; }
    /// Unique per loaded font in this process; never 0.
    uint32_t Id() const { return id_; }
    /// Notes about damaged optional parts that were ignored at load (for example a kerning table);
    /// empty for a sound file.
    const std::string& Warnings() const { return warnings_; }

    // --- metrics ---

    int UnitsPerEm() const { return unitsPerEm_; }
    int GlyphCount() const { return glyphCount_; }
    /// Pixels per font unit at `pixelSize` (em size in pixels).
    float Scale(float pixelSize) const { return pixelSize / float(unitsPerEm_); }
    FontMetrics Metrics(float pixelSize) const;
    /// Ascent, descent and line gap in font units (descent negative).
    int AscentUnits() const { return ascent_; }
    int DescentUnits() const { return descent_; }
    int LineGapUnits() const { return lineGap_; }

    /// The glyph for a codepoint; 0, the font's "missing glyph" box, when the font has none.
    int GlyphIndex(char32_t codepoint) const {
        return codepoint < latinGlyphs_.size() ? latinGlyphs_[codepoint] : LookUpGlyph(codepoint);
    }
    bool HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    /// Advance width of a glyph in font units (0 for an index outside the font).
    int AdvanceUnits(int glyph) const {
        return glyph >= 0 && glyph < glyphCount_ ? advances_[std::size_t(glyph)] : 0;
    }
    /// Kerning adjustment between two glyphs drawn in that order, in font units (usually <= 0).
    int KerningUnits(int leftGlyph, int rightGlyph) const {
        if (leftGlyph < 0 || leftGlyph >= glyphCount_ || rightGlyph < 0 || rightGlyph >= glyphCount_)
            return 0;
        const uint32_t key = uint32_t(leftGlyph) << 16 | uint32_t(rightGlyph);
        const KerningSlot& slot = kerningCache_[(key * 2654435761u) >> 20];  // top 12 bits: kKerningSlots
        return slot.key == key ? slot.units : LookUpKerning(key);
    }
    /// Advance width of a codepoint in pixels at `pixelSize`.
    float Advance(char32_t codepoint, float pixelSize) const {
        return float(AdvanceUnits(GlyphIndex(codepoint))) * Scale(pixelSize);
    }
    /// Kerning between two codepoints in pixels at `pixelSize`.
    float Kerning(char32_t left, char32_t right, float pixelSize) const {
        return float(KerningUnits(GlyphIndex(left), GlyphIndex(right))) * Scale(pixelSize);
    }

    // --- rasterisation ---

    /// Renders `glyph` at `pixelSize` into `pixels` (resized to width * height, reused across
    /// calls) and describes it in `out`. A glyph without ink gives a 0 x 0 bitmap and true. Returns
    /// false, with an empty bitmap, for an index outside the font, a glyph whose outline data is
    /// damaged, a size that is not in (0, kMaxRasterSize], or a bitmap larger than maxExtent pixels
    /// on a side.
    bool RasterizeGlyph(int glyph, float pixelSize, int maxExtent, std::vector<uint8_t>& pixels,
                        GlyphBitmap& out) const;
    static constexpr float kMaxRasterSize = 2048;

private:
    Font();
    static FontResult Create(std::vector<uint8_t> bytes, std::string name);
    int LookUpGlyph(char32_t codepoint) const;
    int LookUpKerning(uint32_t key) const;

    std::string name_;
    uint32_t id_ = 0;
    std::vector<uint8_t> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    std::unique_ptr<detail::FontValidator> validator_;
    std::string warnings_;
    int unitsPerEm_ = 0, glyphCount_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::array<int32_t, 256> latinGlyphs_{};  ///< GlyphIndex for U+0000..U+00FF
    std::vector<uint16_t> advances_;          ///< advance width of every glyph, font units

    // Kerning lookups walk the font's tables; a small direct-mapped cache keeps repeated pairs cheap
    // without ever allocating after load.
    struct KerningSlot {
        uint32_t key = 0xFFFFFFFFu;  ///< leftGlyph << 16 | rightGlyph; the initial value is no pair
        int32_t units = 0;
    };
    static constexpr std::size_t kKerningSlots = 4096;
    mutable std::vector<KerningSlot> kerningCache_;
};

}  // namespace lh
