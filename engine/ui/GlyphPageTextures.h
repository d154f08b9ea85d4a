#pragma once
// The glyph atlas the UI draws text from, with one Alpha8 texture per atlas page kept in step with
// the page's pixels for the render backend.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/GlyphAtlas.h"

namespace lh {

class GlyphPageTextures {
public:
    explicit GlyphPageTextures(int pageSize = 1024, int maxPages = 8) : atlas_(pageSize, maxPages) {}

    GlyphAtlas& Atlas() { return atlas_; }
    /// The texture of atlas page `page` (made on first request); nullptr for a page that does not
    /// exist. Its pixels are brought up to date by Sync().
    const Texture* Page(int page);
    /// Copies the rows of every page that changed since the last call into its texture.
    void Sync();

private:
    GlyphAtlas atlas_;
    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<uint64_t> synced_;
};

}  // namespace lh
