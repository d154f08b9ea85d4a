/*
 * Mirrors atlas pages into textures by comparing version numbers. Sync creates missing textures
 * through Page, copies the changed area and then records the version it copied, so it has to run
 * after glyphs are requested and before the textures are drawn.
 */
#include "engine/ui/GlyphPageTextures.h"

#include <algorithm>
#include <cstring>

namespace lh {

const Texture* GlyphPageTextures::Page(int page) {
    if (page < 0 || page >= atlas_.PageCount()) return nullptr;
    auto p = static_cast<size_t>(page);
    if (textures_.size() <= p) {
        textures_.resize(p + 1);
        // Page versions start at 1, so 0 marks a texture that has never been filled.
        synced_.resize(p + 1, 0);
    }
    if (!textures_[p]) {
        textures_[p] = std::make_unique<Texture>(atlas_.PageSize(), atlas_.PageSize(), TextureFormat::Alpha8,
                                                 "Glyph Page " + std::to_string(page));
        synced_[p] = 0;
    }
    return textures_[p].get();
}

void GlyphPageTextures::Sync() {
    const int size = atlas_.PageSize();
    for (int page = 0; page < atlas_.PageCount(); ++page) {
        // Called for its side effect: it makes sure both vectors reach this index and the texture
        // exists before they are used below.
        Page(page);
        auto p = static_cast<size_t>(page);
        uint64_t version = atlas_.Version(page);
        if (version == synced_[p]) continue;
        Texture& tex = *textures_[p];
        const uint8_t* src = atlas_.Pixels(page);
        // Atlas rows and texture rows both start at v = 0, so rows copy straight across.
        GlyphAtlas::Region dirty = atlas_.DirtyRegion(page);
        // A texture never filled needs the whole page, whatever the dirty region says.
        if (synced_[p] == 0 || dirty.IsEmpty()) dirty = {0, 0, size, size};
        auto& dst = tex.EditPixels();
        for (int y = std::max(dirty.y0, 0); y < std::min(dirty.y1, size); ++y) {
            size_t row = static_cast<size_t>(y) * static_cast<size_t>(size);
            std::memcpy(dst.data() + row + static_cast<size_t>(dirty.x0),
                        src + row + static_cast<size_t>(dirty.x0), static_cast<size_t>(dirty.x1 - dirty.x0));
        }
        tex.MarkChanged();
        atlas_.MarkUploaded(page);
        synced_[p] = version;
    }
}

}  // namespace lh
