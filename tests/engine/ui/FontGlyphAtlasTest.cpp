/*
 * Checks an atlas that draws font glyphs into square pages and keeps one entry for each
 * combination of face, glyph and size. GetCodepoint returns the stored entry if there is one;
 * otherwise it packs and draws the glyph, or records that it is empty or failed. Entries come back
 * by reference and must keep their address while more are added, since the cases hold on to them.
 * A renderer reads a page's pixels and dirty region, uploads them and then calls MarkUploaded,
 * after which only new glyphs make the page dirty again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "tests/engine/ui/FontTestSupport.h"

namespace lh {
namespace {

const Font& Bold() { return *Font::Default().Value(); }

TEST(GlyphAtlas, PacksManyGlyphsWithoutOverlapAcrossPages) {
    ASSERT_TRUE(Font::Default().IsOk());
    // The same face, loaded separately, so that the expected bitmaps do not come from the atlas's
    // own drawing.
    const test::ReferenceFont ref("DejaVuSans-Bold.ttf");
    GlyphAtlas atlas(256, 16);
    struct Placed {
        const AtlasGlyph* entry;
        int glyph, size;
    };
    std::vector<Placed> placed;
    // Codes 33 to 126 are the printable ASCII characters without the space, which has no pixels to
    // place. Four sizes of 94 characters make 376 entries, each requested once, so the entry count
    // must match exactly.
    for (int size : {11, 24, 48, 70})
        for (char32_t c = 33; c < 127; ++c) {
            const AtlasGlyph& e = atlas.GetCodepoint(Bold(), c, size);
            ASSERT_EQ(e.status, AtlasGlyph::Status::Placed) << char(c) << " at " << size;
            placed.push_back({&e, Bold().GlyphIndex(c), size});
        }
    EXPECT_GT(atlas.PageCount(), 1);  // the sizes above cannot share one 256-pixel page
    EXPECT_EQ(atlas.EntryCount(), placed.size());

    const int n = atlas.PageSize(), pad = GlyphAtlas::kPadding;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasGlyph& a = *placed[i].entry;
        // The empty frame has to fit on the page as well, so a glyph keeps its padding away from
        // all four edges.
        ASSERT_GE(a.x, pad);
        ASSERT_GE(a.y, pad);
        ASSERT_LE(a.x + a.width + pad, n);
        ASSERT_LE(a.y + a.height + pad, n);
        EXPECT_FLOAT_EQ(a.u0, float(a.x) / float(n));
        EXPECT_FLOAT_EQ(a.v1, float(a.y + a.height) / float(n));
        // Padded rectangles of glyphs on one page never touch.
        for (std::size_t j = 0; j < i; ++j) {
            const AtlasGlyph& b = *placed[j].entry;
            if (a.page != b.page) continue;
            // Two rectangles are apart if they are separated along at least one axis. Each is
            // widened by its own padding first, so the glyphs themselves lie at least two paddings
            // from each other, while the frames may share an edge.
            const bool apart = a.x + a.width + pad <= b.x - pad || b.x + b.width + pad <= a.x - pad ||
                               a.y + a.height + pad <= b.y - pad || b.y + b.height + pad <= a.y - pad;
            ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap on page " << a.page;
        }
        // The pixels are the glyph's own, rendered independently, with an empty frame around them.
        const uint8_t* page = atlas.Pixels(a.page);
        const float scale = ref.Scale(float(placed[i].size));
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* expected =
            stbtt_GetGlyphBitmap(&ref.Info(), scale, scale, placed[i].glyph, &w, &h, &xoff, &yoff);
        ASSERT_EQ(w, a.width);
        ASSERT_EQ(h, a.height);
        EXPECT_EQ(xoff, a.left);
        // stb_truetype counts y downwards from the baseline, so the offset to the top row is
        // negative for a glyph that rises above it. The entry stores that distance as positive
        // upwards, hence the sign.
        EXPECT_EQ(-yoff, a.top);
        // Starting at -pad and running past the bitmap takes in the frame, which must be zero.
        // Stray pixels there would bleed into the glyph when the texture is filtered.
        for (int y = -pad; y < h + pad; ++y)
            for (int x = -pad; x < w + pad; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < w && y < h;
                const uint8_t want = inside ? expected[y * w + x] : 0;
                ASSERT_EQ(page[std::size_t(a.y + y) * std::size_t(n) + std::size_t(a.x + x)], want)
                    << "glyph " << i << " pixel " << x << "," << y;
            }
        stbtt_FreeBitmap(expected, nullptr);
    }
}

TEST(GlyphAtlas, CachesGlyphsAndTellsTheRendererWhatToUpload) {
    GlyphAtlas atlas(128, 2);
    // Pages are made on demand, so a new atlas has none, and asking about page 0 gives null pixels
    // and version 0.
    EXPECT_EQ(atlas.PageCount(), 0);
    EXPECT_EQ(atlas.Pixels(0), nullptr);
    EXPECT_EQ(atlas.Version(0), 0u);

    const AtlasGlyph& a = atlas.GetCodepoint(Bold(), 'A', 20);
    ASSERT_EQ(a.status, AtlasGlyph::Status::Placed);
    const uint64_t v1 = atlas.Version(a.page);
    GlyphAtlas::Region dirty = atlas.DirtyRegion(a.page);
    // The dirty region must cover the glyph but may be larger, so the checks are inequalities.
    EXPECT_LE(dirty.x0, a.x);
    EXPECT_LE(dirty.y0, a.y);
    EXPECT_GE(dirty.x1, a.x + a.width);
    EXPECT_GE(dirty.y1, a.y + a.height);
    atlas.MarkUploaded(a.page);
    EXPECT_TRUE(atlas.DirtyRegion(a.page).IsEmpty());

    EXPECT_EQ(&atlas.GetCodepoint(Bold(), 'A', 20), &a);  // cached: same entry, nothing redrawn
    EXPECT_EQ(atlas.Version(a.page), v1);
    EXPECT_TRUE(atlas.DirtyRegion(a.page).IsEmpty());

    const AtlasGlyph& big = atlas.GetCodepoint(Bold(), 'A', 30);  // another size is another glyph
    EXPECT_NE(&big, &a);
    EXPECT_GT(big.height, a.height);
    // Drawing a new glyph raises the page version and makes the page dirty again, whereas the
    // cached request above did neither.
    EXPECT_GT(atlas.Version(big.page), v1);
    EXPECT_FALSE(atlas.DirtyRegion(big.page).IsEmpty());

    const AtlasGlyph& space = atlas.GetCodepoint(Bold(), ' ', 20);
    // A space is a valid entry without pixels: it is Empty, not Failed, and belongs to no page.
    EXPECT_EQ(space.status, AtlasGlyph::Status::Empty);
    EXPECT_EQ(space.page, -1);

    const Font& regular = *Font::Builtin(FontStyle::Regular).Value();
    const AtlasGlyph& other = atlas.GetCodepoint(regular, 'A', 20);  // another face is another glyph
    EXPECT_NE(&other, &a);
    EXPECT_LT(other.width, a.width);  // the regular A is narrower than the bold one

    atlas.Clear();
    EXPECT_EQ(atlas.PageCount(), 0);
    EXPECT_EQ(atlas.EntryCount(), 0u);
}

TEST(GlyphAtlas, AFullAtlasOrAnOversizedGlyphFailsOnceAndCleanly) {
    CapturingLogSink log;
    // A single 64-pixel page gives two distinct failures: a glyph too large for any page, which is
    // a warning, and a page with no room left, which is an error.
    GlyphAtlas atlas(64, 1);
    EXPECT_EQ(atlas.GetCodepoint(Bold(), 'W', 200).status, AtlasGlyph::Status::Failed);  // larger than a page
    int placed = 0, failed = 0;
    // The capitals at 24 pixels exceed what the page can hold. Which ones fit depends on the
    // packing, so the checks ask only that some are placed and some fail.
    for (char32_t c = 'A'; c <= 'Z'; ++c) {
        const AtlasGlyph& e = atlas.GetCodepoint(Bold(), c, 24);
        placed += e.status == AtlasGlyph::Status::Placed;
        failed += e.status == AtlasGlyph::Status::Failed;
        if (e.status == AtlasGlyph::Status::Failed) {
            EXPECT_EQ(e.page, -1);
        }
    }
    EXPECT_GT(placed, 0);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(atlas.PageCount(), 1);
    // Several letters may fail, but the full atlas is reported once and not per glyph.
    EXPECT_EQ(log.Count(LogLevel::Error, "glyph atlas is full"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "larger than a 64-pixel atlas page"), 1);
    // Failures are remembered: asking again neither retries nor logs again.
    atlas.GetCodepoint(Bold(), 'W', 200);
    atlas.GetCodepoint(Bold(), 'Z', 24);
    // The total is still the one error and the one warning from before, so the repeated requests
    // were answered from the stored entries.
    EXPECT_EQ(log.Entries().size(), 2u);
}

}  // namespace
}  // namespace lh
