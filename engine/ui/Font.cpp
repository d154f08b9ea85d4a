/*
 * Turns font files or byte buffers into immutable Font objects that answer glyph, advance and
 * kerning questions and draw glyphs as 8-bit coverage. Load puts path checks and a per-path cache
 * in front of Create, where both sources meet: the validator's header check runs first, then
 * stbtt_InitFont, then the table checks, and only then are the lookup tables filled. A
 * process-wide registry, used without a lock, holds the cached fonts, the directory override and
 * one remembered outcome per built-in style. Outlines are not checked at load but glyph by glyph,
 * when RasterizeGlyph needs them.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/ui/FontValidator.h"

namespace lh {
namespace {

// Starts at 1 so that 0, the default of id_, marks a font that has not come through Create.
std::atomic<uint32_t> nextFontId{1};

struct FontRegistry {
    std::unordered_map<std::string, std::shared_ptr<const Font>> byPath;
    std::string directoryOverride;
    // Built-in faces are looked up every time a text is laid out with no font of its own: keep the
    // outcome, failures included, so that a missing font costs one file probe, not one per frame.
    std::array<std::unique_ptr<FontResult>, 4> builtin;
};

// A function-local static is built on first use, so a font can be loaded even during another
// file's static initialisation.
FontRegistry& Registry() {
    static FontRegistry registry;
    return registry;
}

std::string ReadError(std::string_view path, std::string_view reason) {
    return std::string(path) + ": " + std::string(reason);
}

}  // namespace

// Defined here because the header only forward-declares stbtt_fontinfo and FontValidator, and the
// unique_ptr members need the complete types to destroy them.
Font::Font() = default;
Font::~Font() = default;

FontResult Font::Load(std::string_view path) {
    if (path.empty()) return FontResult::Failure("(empty font path): no file given");
    namespace fs = std::filesystem;
    // Purely textual: "a/../b.ttf" and "b.ttf" share one entry, while a symbolic link and its
    // target get separate entries, each with its own Font and id.
    const std::string key = fs::path(path).lexically_normal().string();
    FontRegistry& registry = Registry();
    if (auto it = registry.byPath.find(key); it != registry.byPath.end()) return FontResult::Ok(it->second);

    std::error_code ec;
    const fs::file_status status = fs::status(key, ec);
    if (ec || !fs::exists(status))
        return FontResult::Failure(ReadError(path, "cannot open: " + (ec ? ec.message() : "no such file")));
    if (fs::is_directory(status))
        return FontResult::Failure(ReadError(path, "is a directory, not a font file"));
    if (!fs::is_regular_file(status)) return FontResult::Failure(ReadError(path, "is not a regular file"));
    const std::uintmax_t size = fs::file_size(key, ec);
    if (ec) return FontResult::Failure(ReadError(path, "cannot read its size: " + ec.message()));
    if (size > kMaxFileBytes)
        return FontResult::Failure(
            ReadError(path, "is too large to be a font (" + std::to_string(size) + " bytes)"));

    std::FILE* file = std::fopen(key.c_str(), "rb");
    if (!file)
        return FontResult::Failure(ReadError(path, std::string("cannot open: ") + std::strerror(errno)));
    // The buffer takes the size measured above: a file that shrinks in between gives a short read
    // and an error, and an empty file skips fread and is turned down by CheckHeader as too small.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    const std::size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || read != bytes.size()) return FontResult::Failure(ReadError(path, "read error"));

    FontResult result = Create(std::move(bytes), std::string(path));
    if (result.IsOk()) registry.byPath.emplace(key, result.Value());
    return result;
}

FontResult Font::FromMemory(std::vector<uint8_t> bytes, std::string name) {
    return Create(std::move(bytes), std::move(name));
}

FontResult Font::Create(std::vector<uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    // The library and the validator both work on pointers into this buffer, so data_ must not be
    // resized or replaced for as long as the font lives.
    font->data_ = std::move(bytes);
    const auto fail = [&](std::string_view reason) {
        return FontResult::Failure(ReadError(font->name_, reason));
    };
    if (font->data_.size() > kMaxFileBytes) return fail("is too large to be a font");
    uint8_t* data = font->data_.data();
    font->validator_ = std::make_unique<detail::FontValidator>(data, font->data_.size());
    std::string error = font->validator_->CheckHeader();
    if (!error.empty()) return fail(error);
    // The checks above make these reads safe; they must agree with them.
    if (stbtt_GetNumberOfFonts(data) < 1) return fail("not a font file");
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    // The validator checked the table directory at FontStart(); if the library chose another
    // offset, it would read a directory that was never checked.
    if (offset < 0 || uint32_t(offset) != font->validator_->FontStart())
        return fail("the font offset is invalid");
    font->info_ = std::make_unique<stbtt_fontinfo>();
    if (!stbtt_InitFont(font->info_.get(), data, offset)) return fail("the font tables could not be read");
    // May point info_->index_map at another subtable and clear kern or gpos, so it has to run
    // before any glyph or kerning lookup, the Latin table below included.
    error = font->validator_->CheckTables(*font->info_, font->warnings_);
    if (!error.empty()) return fail(error);

    const stbtt_fontinfo& info = *font->info_;
    font->glyphCount_ = info.numGlyphs;
    // Stored high byte first: 0x08 0x00 gives 2048. CheckHeader has limited the value to
    // 16..16384, so Scale() cannot divide by zero.
    font->unitsPerEm_ = int(data[info.head + 18]) << 8 | data[info.head + 19];
    stbtt_GetFontVMetrics(&info, &font->ascent_, &font->descent_, &font->lineGap_);
    for (char32_t c = 0; c < font->latinGlyphs_.size(); ++c) {
        const int glyph = stbtt_FindGlyphIndex(&info, int(c));
        // A character map can name a glyph the font does not have; such an entry becomes 0, the
        // missing glyph, as in LookUpGlyph.
        font->latinGlyphs_[c] = glyph > 0 && glyph < font->glyphCount_ ? glyph : 0;
    }
    // KerningUnits indexes the cache without a size test, so it needs its full size before the
    // font is handed out.
    font->kerningCache_.resize(kKerningSlots);
    // Measuring reads an advance per character: a table of them beats walking the metrics table.
    font->advances_.resize(std::size_t(font->glyphCount_));
    for (int glyph = 0; glyph < font->glyphCount_; ++glyph) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        font->advances_[std::size_t(glyph)] = uint16_t(advance);
    }
    font->id_ = nextFontId.fetch_add(1);
    if (!font->warnings_.empty()) Log::Warning(font->name_ + ": " + font->warnings_);
    return FontResult::Ok(std::move(font));
}

std::string_view Font::BuiltinFileName(FontStyle style) {
    switch (style) {
        case FontStyle::Regular:
            return "DejaVuSans.ttf";
        case FontStyle::Bold:
            return "DejaVuSans-Bold.ttf";
        case FontStyle::Italic:
            return "DejaVuSans-Oblique.ttf";
        case FontStyle::BoldItalic:
            return "DejaVuSans-BoldOblique.ttf";
    }
    return "DejaVuSans-Bold.ttf";
}

FontResult Font::Builtin(FontStyle style) {
    const std::size_t index = static_cast<std::size_t>(style) & 3u;
    std::unique_ptr<FontResult>& slot = Registry().builtin[index];
    // A filled slot is final, success or failure, until SetFontDirectory or ClearCache resets it;
    // this also limits the error below to one log line per attempt.
    if (!slot) {
        const std::string path = (std::filesystem::path(FontDirectory()) / BuiltinFileName(style)).string();
        slot = std::make_unique<FontResult>(Load(path));
        if (!slot->IsOk()) Log::Error("built-in font unavailable: " + slot->Error());
    }
    return *slot;
}

std::string Font::FontDirectory() {
    const FontRegistry& registry = Registry();
    if (!registry.directoryOverride.empty()) return registry.directoryOverride;
    if (const char* env = std::getenv(kDirectoryVariable); env && *env) return env;
    return std::string(kDefaultDirectory);
}

// Only the built-in slots are dropped. The per-path cache stays, so going back to an earlier
// directory returns the same Font objects without reading the files again.
void Font::SetFontDirectory(std::string directory) {
    FontRegistry& registry = Registry();
    registry.directoryOverride = std::move(directory);
    for (auto& slot : registry.builtin) slot.reset();
}

// Keeps the directory override. Loading a path again after this gives a new Font with a new id,
// even while old handles to the same file are alive.
void Font::ClearCache() {
    FontRegistry& registry = Registry();
    registry.byPath.clear();
    for (auto& slot : registry.builtin) slot.reset();
}

// With 2048 units per em, size 32 scales by 1/64: ascent 1536, descent -512 and gap 128 give 24,
// -8 and 2 pixels, and a line height of 34.
FontMetrics Font::Metrics(float pixelSize) const {
    const float scale = Scale(pixelSize);
    FontMetrics m;
    m.ascent = float(ascent_) * scale;
    m.descent = float(descent_) * scale;
    m.lineGap = float(lineGap_) * scale;
    m.lineHeight = float(ascent_ - descent_ + lineGap_) * scale;
    return m;
}

int Font::LookUpGlyph(char32_t codepoint) const {
    if (codepoint > 0x10FFFF) return 0;
    const int glyph = stbtt_FindGlyphIndex(info_.get(), int(codepoint));
    return glyph > 0 && glyph < glyphCount_ ? glyph : 0;
}

int Font::LookUpKerning(uint32_t key) const {
    // Must use the same hash as KerningUnits, or a stored pair is never found again. The top 12
    // bits give 0..4095; key 1 (glyph 0, then glyph 1) lands in slot 2531. A colliding pair simply
    // overwrites the slot.
    KerningSlot& slot = kerningCache_[(key * 2654435761u) >> 20];
    slot.key = key;
    slot.units = info_->kern || info_->gpos
                     ? stbtt_GetGlyphKernAdvance(info_.get(), int(key >> 16), int(key & 0xFFFF))
                     : 0;
    return slot.units;
}

bool Font::RasterizeGlyph(int glyph, float pixelSize, int maxExtent, std::vector<uint8_t>& pixels,
                          GlyphBitmap& out) const {
    out = GlyphBitmap{};
    pixels.clear();
    // The size test is written as a negated range so that NaN, which fails every comparison, is
    // refused too.
    if (glyph < 0 || glyph >= glyphCount_ || !(pixelSize > 0 && pixelSize <= kMaxRasterSize)) return false;
    if (!validator_->IsGlyphSafe(glyph)) return false;
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(info_.get(), glyph, &vertices);
    // Frees the library's vertex array on each return path below.
    struct Release {
        const stbtt_fontinfo* info;
        stbtt_vertex* v;
        ~Release() {
            if (v) stbtt_FreeShape(info, v);
        }
    } release{info_.get(), vertices};
    if (count <= 0) return true;

    // The box comes from the decoded points, not from the glyph header: a header that understates
    // the outline would otherwise let the rasteriser write outside the bitmap.
    int minX = vertices[0].x, maxX = vertices[0].x, minY = vertices[0].y, maxY = vertices[0].y;
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        minX = std::min<int>(minX, v.x), maxX = std::max<int>(maxX, v.x);
        minY = std::min<int>(minY, v.y), maxY = std::max<int>(maxY, v.y);
        if (v.type == STBTT_vcurve || v.type == STBTT_vcubic) {
            minX = std::min<int>(minX, v.cx), maxX = std::max<int>(maxX, v.cx);
            minY = std::min<int>(minY, v.cy), maxY = std::max<int>(maxY, v.cy);
        }
        if (v.type == STBTT_vcubic) {
            minX = std::min<int>(minX, v.cx1), maxX = std::max<int>(maxX, v.cx1);
            minY = std::min<int>(minY, v.cy1), maxY = std::max<int>(maxY, v.cy1);
        }
    }
    const float scale = Scale(pixelSize);
    // Rounded outwards so partly covered edge pixels fit. Rows run downwards, hence the negated y:
    // at scale 1/64, maxY 1434 gives y0 = floor(-22.4) = -23 and minY -10 gives y1 = ceil(0.16) =
    // 1, so 24 rows with top = 23.
    const int x0 = int(std::floor(float(minX) * scale)), x1 = int(std::ceil(float(maxX) * scale));
    const int y0 = int(std::floor(float(-maxY) * scale)), y1 = int(std::ceil(float(-minY) * scale));
    const int width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0) return true;
    if (width > maxExtent || height > maxExtent) return false;

    pixels.assign(std::size_t(width) * std::size_t(height), 0);
    stbtt__bitmap bitmap{width, height, width, pixels.data()};
    // The offsets x0 and y0 move the box's corner to pixel (0, 0), and the 1 flips y to match the
    // box; both must agree with the box above or ink falls outside it.
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, 0.0f, 0.0f, x0, y0, 1, info_->userdata);
    out.width = width;
    out.height = height;
    out.left = x0;
    out.top = -y0;
    return true;
}

}  // namespace lh
