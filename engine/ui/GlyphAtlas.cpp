/*
 * Rasterises glyphs on demand and packs them into square pages by shelves, rows of cells that fill
 * from left to right. Get is the way in: on a cache miss it renders into a shared scratch buffer,
 * asks Allocate for a padded cell, copies the pixels there and records the outcome. Each copy
 * raises the page's version and widens its dirty region, which a consumer reads before calling
 * MarkUploaded. Cells are not freed singly; Clear gives back all space at once.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace lh {

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize_(std::max(pageSize, 16)), maxPages_(std::max(maxPages, 1)) {}

const uint8_t* GlyphAtlas::Pixels(int page) const {
    return page >= 0 && page < PageCount() ? pages_[std::size_t(page)].pixels.data() : nullptr;
}

uint64_t GlyphAtlas::Version(int page) const {
    return page >= 0 && page < PageCount() ? pages_[std::size_t(page)].version : 0;
}

GlyphAtlas::Region GlyphAtlas::DirtyRegion(int page) const {
    return page >= 0 && page < PageCount() ? pages_[std::size_t(page)].dirty : Region{};
}

void GlyphAtlas::MarkUploaded(int page) {
    if (page >= 0 && page < PageCount()) pages_[std::size_t(page)].dirty = Region{};
}

void GlyphAtlas::Clear() {
    pages_.clear();
    entries_.clear();
    // Lets the "atlas is full" error be logged again the next time the pages run out.
    reportedFull_ = false;
}

bool GlyphAtlas::AllocateIn(Page& page, int width, int height, int& x, int& y) {
    // Best fit among open shelves: the one that wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves)
        if (shelf.height >= height && shelf.x + width <= pageSize_ && (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        // Round shelf heights up so that glyphs of one size, which differ by a few pixels, share them.
        const int shelfHeight = std::min((height + 3) / 4 * 4, pageSize_ - page.nextShelfY);
        // The last shelf may get less than the rounded height: a 13-pixel cell wants a 16-pixel
        // shelf, but takes 14 if only 14 rows remain. With 12 left the page is refused, before
        // anything in it has changed.
        if (shelfHeight < height || width > pageSize_) return false;
        page.shelves.push_back({page.nextShelfY, shelfHeight, 0});
        page.nextShelfY += shelfHeight;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += width;
    return true;
}

bool GlyphAtlas::Allocate(int width, int height, int& page, int& x, int& y) {
    // Older pages are tried first, so small glyphs can still fill gaps there before a new page is
    // opened.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (AllocateIn(pages_[i], width, height, x, y)) {
            page = int(i);
            return true;
        }
    }
    if (PageCount() >= maxPages_) return false;
    Page fresh;
    fresh.pixels.assign(std::size_t(pageSize_) * std::size_t(pageSize_), 0);
    pages_.push_back(std::move(fresh));
    page = PageCount() - 1;
    return AllocateIn(pages_.back(), width, height, x, y);
}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, int glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (glyph < 0 || glyph >= font.GlyphCount()) glyph = 0;
    // The size is at most 1024, so it fits in the low 16 bits, below the glyph index and the font
    // id. Each pixel size of a glyph therefore has its own entry.
    const uint64_t key = uint64_t(font.Id()) << 32 | uint64_t(glyph) << 16 | uint64_t(pixelSize);
    // The entry is inserted before any work is done, so the early returns below leave their
    // outcome cached too. References to unordered_map elements survive rehashing, which lets
    // callers keep the result.
    auto [it, inserted] = entries_.try_emplace(key);
    AtlasGlyph& entry = it->second;
    if (!inserted) return entry;

    GlyphBitmap bitmap;
    // Leaves room for padding on both sides: a 1024-pixel page takes glyphs up to 1022 pixels.
    const int maxExtent = pageSize_ - 2 * kPadding;
    if (!font.RasterizeGlyph(glyph, float(pixelSize), maxExtent, scratch_, bitmap)) {
        entry.status = AtlasGlyph::Status::Failed;
        Log::Warning(font.Name() + ": glyph " + std::to_string(glyph) + " at size " +
                     std::to_string(pixelSize) + " cannot be drawn (damaged outline, or larger than a " +
                     std::to_string(pageSize_) + "-pixel atlas page)");
        return entry;
    }
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    if (bitmap.width == 0 || bitmap.height == 0) {
        entry.status = AtlasGlyph::Status::Empty;
        return entry;
    }
    int page = -1, cellX = 0, cellY = 0;
    if (!Allocate(bitmap.width + 2 * kPadding, bitmap.height + 2 * kPadding, page, cellX, cellY)) {
        entry.status = AtlasGlyph::Status::Failed;
        if (!reportedFull_) {
            reportedFull_ = true;
            Log::Error("glyph atlas is full (" + std::to_string(maxPages_) + " pages of " +
                       std::to_string(pageSize_) + "x" + std::to_string(pageSize_) +
                       "); further glyphs are not drawn until it is cleared");
        }
        return entry;
    }
    Page& target = pages_[std::size_t(page)];
    // The glyph sits inside its cell. The border around it is never written and keeps the zeros
    // the page was created with.
    const int x = cellX + kPadding, y = cellY + kPadding;
    for (int row = 0; row < bitmap.height; ++row)
        std::memcpy(&target.pixels[std::size_t(y + row) * std::size_t(pageSize_) + std::size_t(x)],
                    &scratch_[std::size_t(row) * std::size_t(bitmap.width)], std::size_t(bitmap.width));
    ++target.version;
    Region& dirty = target.dirty;
    if (dirty.IsEmpty()) {
        dirty = {x, y, x + bitmap.width, y + bitmap.height};
    } else {
        // The union is one bounding box and may include unchanged pixels: columns 10 to 20 joined
        // with 30 to 40 give 10 to 40.
        dirty = {std::min(dirty.x0, x), std::min(dirty.y0, y), std::max(dirty.x1, x + bitmap.width),
                 std::max(dirty.y1, y + bitmap.height)};
    }

    const float inv = 1.0f / float(pageSize_);
    entry.status = AtlasGlyph::Status::Placed;
    entry.page = page;
    entry.x = x;
    entry.y = y;
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    // Coordinates lie on pixel edges, not centres: 8 pixels starting at x = 1 in a 1024-pixel page
    // span 1/1024 to 9/1024.
    entry.u0 = float(x) * inv;
    entry.v0 = float(y) * inv;
    entry.u1 = float(x + bitmap.width) * inv;
    entry.v1 = float(y + bitmap.height) * inv;
    return entry;
}

}  // namespace lh
