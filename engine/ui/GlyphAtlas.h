#pragma once
// Glyph bitmaps packed into single-channel pages for the renderer. Glyphs are rasterised on first
// use and kept until Clear(); each page is one byte of coverage per pixel, which the renderer
// uploads as a one-channel texture whenever the page's Version() changes.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/Font.h"

namespace lh {

/// Where one glyph's pixels are in an atlas and how to place them.
struct AtlasGlyph {
    enum class Status : uint8_t {
        Placed,  ///< pixels are in page `page`
        Empty,   ///< the glyph has no ink (a space): nothing to draw, not an error
        Failed,  ///< damaged outline, too big for a page, or the atlas is full: drawn as nothing
    };
    Status status = Status::Empty;
    int page = -1;              ///< the page holding the pixels; -1 unless Placed
    int x = 0, y = 0;           ///< top-left pixel in the page; rows count from the page's first row
    int width = 0, height = 0;  ///< pixels
    int left = 0;               ///< left edge relative to the pen position, pixels
    int top = 0;                ///< top edge above the baseline, pixels (y up)
    /// Texture coordinates of the glyph's top-left (u0, v0) and bottom-right (u1, v1) corners, in
    /// [0, 1], with v = 0 at the page's first row (the first row uploaded).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class GlyphAtlas {
public:
    /// Empty pixels kept around every glyph so that filtering never bleeds a neighbour in.
    static constexpr int kPadding = 1;
    /// Largest em size a glyph is rasterised at.
    static constexpr int kMaxPixelSize = 1024;

    /// Pages are pageSize x pageSize pixels (at least 16); at most maxPages of them are made
    /// (at least 1). Nothing is allocated until the first glyph.
    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 8);

    /// `glyph` of `font` at em size `pixelSize` (clamped to [1, kMaxPixelSize]), rasterised and
    /// packed on first request; an index outside the font gives its missing-glyph box. The reference stays
    /// valid until Clear() or the atlas is destroyed. Outcomes are cached by (font, glyph, size), failures
    /// included: a glyph that failed once (logged once) is not retried until Clear().
    const AtlasGlyph& Get(const Font& font, int glyph, int pixelSize);
    /// The same, looked up by codepoint (a codepoint the font lacks gives its missing-glyph box).
    const AtlasGlyph& GetCodepoint(const Font& font, char32_t codepoint, int pixelSize) {
        return Get(font, font.GlyphIndex(codepoint), pixelSize);
    }

    int PageSize() const { return pageSize_; }
    int MaxPages() const { return maxPages_; }
    int PageCount() const { return int(pages_.size()); }
    /// PageSize() * PageSize() bytes, row by row from the first row; null for a page that does not
    /// exist. Valid until the next Get() that opens a page, or Clear().
    const uint8_t* Pixels(int page) const;
    /// Changes whenever the page's pixels change (starts at 1 when the page is made); 0 for a page
    /// that does not exist. Compare with the version last uploaded.
    uint64_t Version(int page) const;

    /// Rows and columns changed since the last MarkUploaded(page): [x0, x1) x [y0, y1) in pixels,
    /// rows from the first row; empty (x0 == x1) when nothing changed.
    struct Region {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
    };
    Region DirtyRegion(int page) const;
    void MarkUploaded(int page);

    /// Number of cached (font, glyph, size) entries.
    std::size_t EntryCount() const { return entries_.size(); }
    /// Drops every page and entry; references handed out become invalid.
    void Clear();

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        uint64_t version = 1;
        Region dirty;
    };
    bool Allocate(int width, int height, int& page, int& x, int& y);
    bool AllocateIn(Page& page, int width, int height, int& x, int& y);

    int pageSize_;
    int maxPages_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> entries_;
    std::vector<uint8_t> scratch_;
    bool reportedFull_ = false;
};

}  // namespace lh
