/*
 * Checks font loading, measuring and glyph drawing against the outline library used directly, then
 * checks UTF-8 decoding. Sound DejaVu files supply the expected numbers. The damage tests copy
 * such a file, overwrite chosen big-endian fields through the small helpers and hand the bytes to
 * Font::FromMemory, expecting either an error with the file name in front or a font that still
 * works. Tests share process-wide state in Font: its cache, the font directory and an environment
 * variable, so a test that changes the directory has to put it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextUtf8.h"
#include "tests/engine/ui/FontTestSupport.h"

namespace lh {
namespace {

namespace fs = std::filesystem;

// Serves both as a path to load and as the name expected from the default face, so the two must
// stay the same string.
const std::string kBold = std::string(test::kDejaVuDirectory) + "DejaVuSans-Bold.ttf";

// --- byte surgery on a font file, for the damaged-font cases ---

uint32_t Get16(const std::vector<uint8_t>& b, std::size_t o) { return uint32_t(b[o]) << 8 | b[o + 1]; }
uint32_t Get32(const std::vector<uint8_t>& b, std::size_t o) { return Get16(b, o) << 16 | Get16(b, o + 2); }
// Bits of v above the low 16 are dropped by the casts, which lets Put32 pass its shifted high half
// directly.
void Put16(std::vector<uint8_t>& b, std::size_t o, uint32_t v) {
    b[o] = uint8_t(v >> 8);
    b[o + 1] = uint8_t(v);
}
void Put32(std::vector<uint8_t>& b, std::size_t o, uint32_t v) {
    Put16(b, o, v >> 16);
    Put16(b, o + 2, v & 0xFFFF);
}

// Where one table is described and where it lies. `record` is the position of its 16-byte
// directory entry, so a test can corrupt the entry itself; `offset` and `length` are the values
// that entry holds.
struct TableRef {
    std::size_t record = 0, offset = 0, length = 0;
};
// Searches the table directory by its four-letter tag. An unknown tag marks the test as failed but
// lets it run on with a zeroed result, since a fatal gtest assertion can't be used in a function
// that returns a value.
TableRef FindTable(const std::vector<uint8_t>& b, const char* tag) {
    for (uint32_t i = 0, n = Get16(b, 4); i < n; ++i) {
        // The directory starts after a 12-byte header whose table count is at byte 4. Each entry
        // holds tag, checksum, offset and length, four bytes apiece, so entry 2 starts at 12 + 32
        // = 44 and its offset field is at 52.
        const std::size_t r = 12 + 16 * i;
        if (std::string(reinterpret_cast<const char*>(&b[r]), 4) == tag)
            return {r, Get32(b, r + 8), Get32(b, r + 12)};
    }
    ADD_FAILURE() << "no table " << tag;
    return {};
}
// Byte range of a glyph in the file (the DejaVu files use 32-bit glyph locations).
std::pair<std::size_t, std::size_t> GlyphRange(const std::vector<uint8_t>& b, int glyph) {
    const TableRef loca = FindTable(b, "loca"), glyf = FindTable(b, "glyf");
    return {glyf.offset + Get32(b, loca.offset + 4 * glyph),
            glyf.offset + Get32(b, loca.offset + 4 * glyph + 4)};
}

// A scratch directory that lives as long as the object. The process id in its name keeps test
// processes running side by side apart, but two objects in one process would share the directory,
// and the first one destroyed would empty it for the other.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("lh_font_test_" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The overload taking an error code reports failure without throwing, which matters
        // because an exception leaving a destructor ends the process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string p = (path_ / name).string();
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the path is returned, so the caller can load it at once.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
    // Builds a path without creating anything, for files that are meant to be missing or are
    // written later.
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

TEST(Font, DefaultFaceHasTheDesignMetricsAtAnEmSize) {
    const test::ReferenceFont ref("DejaVuSans-Bold.ttf");
    const FontResult result = Font::Default();
    ASSERT_TRUE(result.IsOk()) << result.Error();
    const Font& font = *result.Value();
    EXPECT_EQ(font.Name(), kBold);
    EXPECT_EQ(font.UnitsPerEm(), 2048);
    EXPECT_TRUE(font.Warnings().empty()) << font.Warnings();
    // Em-size meaning: at size 2048 one font unit is one pixel.
    EXPECT_FLOAT_EQ(font.Scale(2048), 1.0f);
    for (float size : {12.0f, 32.0f, 57.5f}) {
        const FontMetrics m = font.Metrics(size);
        EXPECT_NEAR(m.ascent, ref.Ascent(size), 1e-4f);
        EXPECT_NEAR(m.descent, ref.Descent(size), 1e-4f);
        EXPECT_LT(m.descent, 0.0f);
        // Descent is negative, so subtracting it adds the depth below the baseline: an ascent of
        // 30, a descent of -8 and a gap of 2 would give 40.
        EXPECT_NEAR(m.lineHeight, ref.Ascent(size) - ref.Descent(size) + ref.LineGap(size), 1e-4f);
    }
    EXPECT_EQ(Font::Default().Value().get(), &font);  // the built-in face is looked up once
}

TEST(Font, AdvancesAndKerningAgreeWithTheFontTables) {
    for (const char* file : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        const test::ReferenceFont ref(file);
        const FontResult result = Font::Load(std::string(test::kDejaVuDirectory) + file);
        ASSERT_TRUE(result.IsOk()) << result.Error();
        const Font& font = *result.Value();
        // Mixes narrow, wide and inkless characters with ones encoded in two and three UTF-8
        // bytes, to reach beyond the ASCII part of the character map.
        for (char32_t c : {U'i', U'W', U' ', U'A', U'é', U'€', U'Ж'}) {
            EXPECT_NEAR(font.Advance(c, 32), ref.Advance(int(c), 32), 1e-4f)
                << file << " U+" << std::hex << int(c);
            EXPECT_TRUE(font.HasGlyph(c));
        }
        const char32_t pairs[][2] = {{'A', 'V'}, {'T', 'o'}, {'L', 'T'}, {'Y', 'a'}, {'i', 'i'}, {'r', '.'}};
        for (const auto& p : pairs)
            EXPECT_NEAR(font.Kerning(p[0], p[1], 32), ref.Kerning(int(p[0]), int(p[1]), 32), 1e-4f)
                << file << " " << char(p[0]) << char(p[1]);
        // The pairs are really kerned, so a layout that ignored kerning would be caught.
        EXPECT_LT(font.Kerning('A', 'V', 32), -0.5f);
        // Repeated lookups come from the kerning cache and must not drift.
        EXPECT_EQ(font.KerningUnits(font.GlyphIndex('T'), font.GlyphIndex('o')),
                  stbtt_GetCodepointKernAdvance(&ref.Info(), 'T', 'o'));
        EXPECT_FALSE(font.HasGlyph(0x10FFFD));  // a private-use codepoint DejaVu does not draw
        // One past the last Unicode code point. Unmapped characters resolve to glyph 0, the font's
        // "missing glyph".
        EXPECT_EQ(font.GlyphIndex(0x110000), 0);
        // Valid glyph indices run from 0 to GlyphCount() - 1. The value just outside either end
        // must give a zero advance instead of a read outside the metrics table.
        EXPECT_EQ(font.AdvanceUnits(-1), 0);
        EXPECT_EQ(font.AdvanceUnits(font.GlyphCount()), 0);
    }
}

TEST(Font, LoadIsCachedByNormalisedPathAndReportsFailuresEachTime) {
    const FontResult a = Font::Load(kBold);
    // Goes through "./" and "../dejavu/" to reach the same file as kBold, so a cache keyed by the
    // raw string would make a second font and fail the pointer comparison below.
    const FontResult b = Font::Load(std::string(test::kDejaVuDirectory) + "./../dejavu/DejaVuSans-Bold.ttf");
    const FontResult other = Font::Load(std::string(test::kDejaVuDirectory) + "DejaVuSans.ttf");
    ASSERT_TRUE(a.IsOk() && b.IsOk() && other.IsOk());
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_NE(a.Value()->Id(), other.Value()->Id());

    TempDir dir;
    // The order matters: the first load has to run before the file exists, so that the second one
    // shows whether the failure was remembered.
    const std::string late = dir.Path("Late.ttf");
    EXPECT_FALSE(Font::Load(late).IsOk());
    dir.Write("Late.ttf", test::ReadBytes(kBold));
    const FontResult loaded = Font::Load(late);
    ASSERT_TRUE(loaded.IsOk()) << "a failed load must not be cached";
    EXPECT_NE(loaded.Value(), a.Value());  // another path, another font
}

TEST(Font, TheFontDirectoryCanBeMovedBySetterOrEnvironment) {
    CapturingLogSink log;
    // Taken before the directory changes, to compare with after the directory is put back.
    const std::string bold = Font::Default().Value()->Name();
    TempDir dir;
    dir.Write("DejaVuSans-Bold.ttf", test::ReadBytes(kBold));

    Font::SetFontDirectory("/nonexistent/fonts");
    // The default face was already loaded above, so an error here shows that changing the
    // directory also drops the remembered default.
    const FontResult missing = Font::Default();
    EXPECT_FALSE(missing.IsOk());
    // rfind with start position 0 can match at index 0 and nowhere else, so a result of 0 means
    // "starts with". The other error checks use the same idiom.
    EXPECT_EQ(missing.Error().rfind("/nonexistent/fonts/DejaVuSans-Bold.ttf: ", 0), 0u) << missing.Error();
    (void)Font::Default();  // the failure is remembered and reported once
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/fonts/DejaVuSans-Bold.ttf"), 1);

    ::setenv(Font::kDirectoryVariable, dir.Path("").c_str(), 1);
    Font::SetFontDirectory("");  // with no override set, the variable decides
    // Must run while the variable is set. The variable is removed straight afterwards, ahead of
    // the assertion, because a failing ASSERT leaves the test and would otherwise leak the setting
    // into later tests.
    const FontResult fromEnvironment = Font::Default();
    ::unsetenv(Font::kDirectoryVariable);
    ASSERT_TRUE(fromEnvironment.IsOk()) << fromEnvironment.Error();
    EXPECT_EQ(fs::path(fromEnvironment.Value()->Name()).parent_path(), fs::path(dir.Path("")).parent_path());

    // Repeated now that the variable is gone, so the default is looked up again in
    // kDefaultDirectory and later tests get the usual face.
    Font::SetFontDirectory("");
    EXPECT_EQ(Font::FontDirectory(), Font::kDefaultDirectory);
    EXPECT_EQ(Font::Default().Value()->Name(), bold);
}

TEST(Font, BadFilesGiveAnErrorNamingTheFileAndTheReason) {
    TempDir dir;
    const std::vector<uint8_t> real = test::ReadBytes(kBold);
    const std::string text = "hello, this is not a font at all";
    struct Case {
        std::string path;
        const char* reason;
    };
    // A directory with a font's file name: on Linux opening one for reading can succeed, so
    // "cannot open" would not cover this case.
    fs::create_directories(dir.Path("folder.ttf"));
    // Each file gets a little further than a simpler one. The 32 bytes of text are long enough but
    // have the wrong signature; 100 bytes of the real font hold the 12-byte header and five and a
    // half directory entries; half the font has a whole directory whose tables run past the end.
    // The collection header points to its font at 0x1000 = 4096, far outside its own 16 bytes.
    const Case cases[] = {
        {dir.Path("missing.ttf"), "cannot open"},
        {dir.Path("folder.ttf"), "is a directory"},
        {dir.Write("empty.ttf", {}), "too small"},
        {dir.Write("tiny.ttf", {0, 1, 0, 0, 0}), "too small"},
        {dir.Write("text.ttf", std::vector<uint8_t>(text.begin(), text.end())), "not a TrueType font"},
        {dir.Write("head.ttf", std::vector<uint8_t>(real.begin(), real.begin() + 100)),
         "table directory is truncated"},
        {dir.Write("half.ttf", std::vector<uint8_t>(real.begin(), real.begin() + real.size() / 2)),
         "lies outside the file"},
        {dir.Write("otto.ttf", {'O', 'T', 'T', 'O', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "CFF"},
        {dir.Write("ttc.ttf", {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0x10, 0}),
         "outside the file"},
    };
    for (const Case& c : cases) {
        const FontResult r = Font::Load(c.path);
        EXPECT_FALSE(r.IsOk()) << c.path;
        // A failed result still allows Value() to be called, and it yields null.
        EXPECT_EQ(r.Value(), nullptr);
        EXPECT_EQ(r.Error().rfind(c.path + ": ", 0), 0u) << r.Error();
        EXPECT_NE(r.Error().find(c.reason), std::string::npos) << r.Error();
    }
    EXPECT_FALSE(Font::Load("").IsOk());
}

TEST(Font, DamagedTablesAreRejectedWithTheReason) {
    const std::vector<uint8_t> real = test::ReadBytes(kBold);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing. Each one
        // receives its own copy of the sound font and edits it in place.
        void (*damage)(std::vector<uint8_t>&);
        const char* reason;
    };
    // In a directory entry, +8 is the table's offset and +12 its length, so cases either move a
    // table, shorten it or spoil its tag ('cmap' becomes 'xmap' and is not found). In 'head', +18
    // is the units per em, which sizes are divided by, and +50 the location format, where 0 and 1
    // are the defined values.
    const Case cases[] = {
        {"glyf beyond the end",
         [](std::vector<uint8_t>& b) { Put32(b, FindTable(b, "glyf").record + 8, uint32_t(b.size())); },
         "table 'glyf' lies outside the file"},
        {"no units per em", [](std::vector<uint8_t>& b) { Put16(b, FindTable(b, "head").offset + 18, 0); },
         "units per em"},
        {"unknown location format",
         [](std::vector<uint8_t>& b) { Put16(b, FindTable(b, "head").offset + 50, 7); }, "location format"},
        {"missing cmap", [](std::vector<uint8_t>& b) { b[FindTable(b, "cmap").record] = 'x'; },
         "'cmap' is missing"},
        {"short metrics", [](std::vector<uint8_t>& b) { Put32(b, FindTable(b, "hmtx").record + 12, 100); },
         "'hmtx' is too short"},
        {"short locations", [](std::vector<uint8_t>& b) { Put32(b, FindTable(b, "loca").record + 12, 64); },
         "'loca' is too short"},
        {"every Unicode map in a format the reader asserts on",
         [](std::vector<uint8_t>& b) {
             // The 'cmap' table starts with a version and a count, followed by 8-byte records
             // whose last four bytes give a subtable's offset from the start of 'cmap'. That is
             // the 4 + 8 * i + 4 below: record 1 has its offset at 16.
             const std::size_t cmap = FindTable(b, "cmap").offset;
             // All records are changed, because one sound map left over would be used as a
             // fallback and the font would load. A subtable's first two bytes are its format
             // number.
             for (uint32_t i = 0, n = Get16(b, cmap + 2); i < n; ++i)
                 Put16(b, cmap + Get32(b, cmap + 4 + 8 * i + 4), 2);
         },
         "unsupported character map format 2"},
        {"character map groups beyond the table",
         [](std::vector<uint8_t>& b) {
             const std::size_t cmap = FindTable(b, "cmap").offset;
             for (uint32_t i = 0, n = Get16(b, cmap + 2); i < n; ++i) {
                 const std::size_t sub = cmap + Get32(b, cmap + 4 + 8 * i + 4);
                 // Each format keeps its count at a different place, so the format decides which
                 // field to inflate. Format 12 has a 32-bit group count at +12, and 0x00FFFFFF
                 // groups of 12 bytes would need about 200 MB. Format 4 has twice its segment
                 // count at +6, here 32767 segments. Format 6 has its entry count at +8.
                 if (Get16(b, sub) == 12) Put32(b, sub + 12, 0x00FFFFFF);
                 if (Get16(b, sub) == 4) Put16(b, sub + 6, 0xFFFE);
                 if (Get16(b, sub) == 6) Put16(b, sub + 8, 0xFFFF);
             }
         },
         "outside table 'cmap'"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps damage from adding up, and FromMemory may then take the
        // bytes over.
        std::vector<uint8_t> bytes = real;
        c.damage(bytes);
        const FontResult r = Font::FromMemory(std::move(bytes), "damaged.ttf");
        EXPECT_FALSE(r.IsOk()) << c.what;
        EXPECT_EQ(r.Error().rfind("damaged.ttf: ", 0), 0u) << r.Error();
        EXPECT_NE(r.Error().find(c.reason), std::string::npos) << c.what << ": " << r.Error();
    }
}

TEST(Font, DamagedOptionalPartsAreIgnoredAndTheRestStillWorks) {
    const test::ReferenceFont ref("DejaVuSans-Bold.ttf");
    CapturingLogSink log;

    // A broken pair-positioning table: kerning falls back to the older 'kern' table.
    std::vector<uint8_t> bytes = ref.Bytes();
    // The field at +8 of 'GPOS' is the offset of its lookup list, which now points 65520 bytes
    // into the table.
    Put16(bytes, FindTable(bytes, "GPOS").offset + 8, 0xFFF0);
    FontResult r = Font::FromMemory(bytes, "gpos.ttf");
    ASSERT_TRUE(r.IsOk()) << r.Error();
    EXPECT_NE(r.Value()->Warnings().find("'GPOS'"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Warning, "gpos.ttf"), 1);
    // A copy of the library's font record, still reading the bytes owned by `ref`. With gpos set
    // to 0 the library takes its kerning from the 'kern' table, giving the value the fallback
    // should reach.
    stbtt_fontinfo kernOnly = ref.Info();
    kernOnly.gpos = 0;
    const int a = stbtt_FindGlyphIndex(&kernOnly, 'A'), t = stbtt_FindGlyphIndex(&kernOnly, 'T');
    EXPECT_EQ(r.Value()->KerningUnits(a, t), stbtt_GetGlyphKernAdvance(&kernOnly, a, t));
    // Guards the comparison above: if the pair had no kerning in 'kern', 0 == 0 would pass without
    // proving the fallback.
    EXPECT_NE(stbtt_GetGlyphKernAdvance(&kernOnly, a, t), 0);

    // The character map the reader would pick is damaged; another Unicode map is used instead.
    bytes = ref.Bytes();
    const std::size_t cmap = FindTable(bytes, "cmap").offset;
    for (uint32_t i = 0, n = Get16(bytes, cmap + 2); i < n; ++i) {
        const std::size_t sub = cmap + Get32(bytes, cmap + 4 + 8 * i + 4);
        // Format 12 alone is spoiled, in contrast to the test above that damages three formats, so
        // a map in another format remains to fall back on.
        if (Get16(bytes, sub) == 12) Put32(bytes, sub + 12, 0x00FFFFFF);
    }
    r = Font::FromMemory(bytes, "cmap.ttf");
    ASSERT_TRUE(r.IsOk()) << r.Error();
    EXPECT_NE(r.Value()->Warnings().find("character map"), std::string::npos);
    // Both characters lie below U+10000, within reach of a 16-bit map, so the fallback must give
    // the same glyphs as the undamaged font.
    EXPECT_EQ(r.Value()->GlyphIndex('A'), stbtt_FindGlyphIndex(&ref.Info(), 'A'));
    EXPECT_EQ(r.Value()->GlyphIndex(U'€'), stbtt_FindGlyphIndex(&ref.Info(), 0x20AC));
}

TEST(Font, DamagedGlyphOutlinesAreNotDrawnInsteadOfCrashing) {
    const test::ReferenceFont ref("DejaVuSans-Bold.ttf");
    const int compound = stbtt_FindGlyphIndex(&ref.Info(), 0xC4);  // Ä: A plus a diaeresis
    const int simple = stbtt_FindGlyphIndex(&ref.Info(), 'B');
    const auto [cBegin, cEnd] = GlyphRange(ref.Bytes(), compound);
    // An outline starts with its contour count, and a negative count marks a glyph built from
    // others. Get16 returns an unsigned value, so 0xFFFF must pass through int16_t to become -1.
    // The damage below relies on these layouts and would hit unrelated bytes if the glyph were of
    // the other kind.
    ASSERT_LT(int16_t(Get16(ref.Bytes(), cBegin)), 0) << "expected a compound outline";
    ASSERT_GT(int16_t(Get16(ref.Bytes(), GlyphRange(ref.Bytes(), simple).first)), 0);
    CapturingLogSink log;

    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&, int compound, int simple);
    };
    // The outline header takes 10 bytes: the contour count and four bounds. In a compound glyph
    // the first component follows, with flags at +10 and the glyph it refers to at +12; writing
    // the compound's own index there closes the loop.
    const Case cases[] = {
        // The decoder would recurse forever.
        {"component refers to itself",
         [](std::vector<uint8_t>& b, int c, int) { Put16(b, GlyphRange(b, c).first + 12, uint32_t(c)); }},
        // The decoder asserts (aborts) on point-matched placement.
        {"point-matched component",
         [](std::vector<uint8_t>& b, int c, int) {
             // The flag with value 2 says that a component's arguments are x and y offsets.
             // Clearing it turns them into point numbers.
             const std::size_t flags = GlyphRange(b, c).first + 10;
             Put16(b, flags, Get16(b, flags) & ~2u);
         }},
        // Points and flags run past the glyph's data.
        {"point count far beyond the data",
         [](std::vector<uint8_t>& b, int, int s) {
             // In a simple glyph the header is followed by one 16-bit entry per contour, holding
             // the index of that contour's last point. The last entry therefore sets the total:
             // 60000 there means 60001 points.
             const std::size_t g = GlyphRange(b, s).first;
             const uint32_t contours = Get16(b, g);
             Put16(b, g + 10 + 2 * (contours - 1), 60000);
         }},
        {"glyph shorter than its header",
         [](std::vector<uint8_t>& b, int, int s) {
             const TableRef loca = FindTable(b, "loca");
             // Sets the end to start + 6, less than the 10 bytes of a header. Entry s + 1 is also
             // the start of the next glyph, so that neighbour is changed too.
             Put32(b, loca.offset + 4 * (s + 1), Get32(b, loca.offset + 4 * s) + 6);
         }},
        {"glyph ends before it starts",
         [](std::vector<uint8_t>& b, int, int s) {
             const TableRef loca = FindTable(b, "loca");
             Put32(b, loca.offset + 4 * (s + 1), Get32(b, loca.offset + 4 * s) - 4);
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ref.Bytes();
        c.damage(bytes, compound, simple);
        const FontResult r = Font::FromMemory(std::move(bytes), "outline.ttf");
        // Outline damage does not stop the font from loading; it shows when the glyph is drawn.
        ASSERT_TRUE(r.IsOk()) << c.what << ": " << r.Error();
        std::vector<uint8_t> pixels;
        GlyphBitmap bitmap;
        // The label decides which glyph is drawn. A new case that damages the compound glyph needs
        // the word "component" in its text, otherwise the intact one is tested and the expectation
        // of failure breaks.
        const int damaged =
            std::string_view(c.what).find("component") != std::string_view::npos ? compound : simple;
        EXPECT_FALSE(r.Value()->RasterizeGlyph(damaged, 32, 512, pixels, bitmap)) << c.what;
        EXPECT_EQ(bitmap.width, 0);
        EXPECT_TRUE(pixels.empty());
        // The rest of the font is unaffected.
        EXPECT_TRUE(r.Value()->RasterizeGlyph(r.Value()->GlyphIndex('x'), 32, 512, pixels, bitmap)) << c.what;
        EXPECT_GT(bitmap.width, 0);
    }
}

TEST(Font, RasterisedGlyphsMatchTheReferenceRasteriser) {
    const test::ReferenceFont ref("DejaVuSans-Bold.ttf");
    const Font& font = *Font::Default().Value();
    std::vector<uint8_t> pixels;
    GlyphBitmap bitmap;
    for (char32_t c : {U'A', U'g', U'Ä', U'€', U'.', U'j'}) {
        const int glyph = font.GlyphIndex(c);
        const float scale = ref.Scale(40);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The library allocates this bitmap and the test owns it until stbtt_FreeBitmap below.
        unsigned char* expected =
            stbtt_GetGlyphBitmap(&ref.Info(), scale, scale, glyph, &w, &h, &xoff, &yoff);
        ASSERT_TRUE(font.RasterizeGlyph(glyph, 40, 512, pixels, bitmap));
        EXPECT_EQ(bitmap.width, w);
        EXPECT_EQ(bitmap.height, h);
        EXPECT_EQ(bitmap.left, xoff);
        // The library measures downwards from the baseline to the bitmap's top row, while `top`
        // counts upwards: a yoff of -29 corresponds to a top of 29.
        EXPECT_EQ(bitmap.top, -yoff);
        // The expected range is built from w and h, so pixels are compared when the sizes agree; a
        // mismatch has already been reported above.
        if (bitmap.width == w && bitmap.height == h) {
            EXPECT_EQ(std::vector<uint8_t>(expected, expected + w * h), pixels) << "U+" << std::hex << int(c);
        }
        stbtt_FreeBitmap(expected, nullptr);
    }
    // A glyph without ink succeeds with an empty bitmap, whereas a damaged one returns false.
    // Callers can tell the two apart by the return value.
    ASSERT_TRUE(font.RasterizeGlyph(font.GlyphIndex(' '), 40, 512, pixels, bitmap));
    EXPECT_EQ(bitmap.width * bitmap.height, 0);                                        // no ink, no error
    EXPECT_FALSE(font.RasterizeGlyph(font.GlyphIndex('W'), 400, 64, pixels, bitmap));  // bigger than allowed
    EXPECT_FALSE(font.RasterizeGlyph(font.GlyphIndex('W'), 0, 64, pixels, bitmap));
    // The count itself is one past the last valid index.
    EXPECT_FALSE(font.RasterizeGlyph(font.GlyphCount(), 16, 64, pixels, bitmap));
}

// Random damage anywhere in the file: every outcome must be an error message or a working font.
// The real check is that nothing reads out of bounds (run under the sanitizers).
TEST(Font, RandomDamageNeverCrashes) {
    const std::vector<uint8_t> real = test::ReadBytes(kBold);
    const char* tables[] = {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf", "kern", "GPOS"};
    CapturingLogSink log;  // keeps the expected warnings out of the test output
    // The fixed seed makes each run apply the same damage, so a failing round can be reproduced.
    Random random(20240611);
    int loaded = 0;
    std::vector<uint8_t> pixels;
    GlyphBitmap bitmap;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = real;
        // The four kinds of damage take turns, 75 rounds each.
        const int mode = round % 4;
        if (mode == 0) {  // the directory and header area
            for (int k = random.Range(1, 8); k > 0; --k)
                bytes[std::size_t(random.Range(0, 400))] = uint8_t(random.NextUInt());
        } else if (mode == 1) {  // inside one table
            // Looked up before any byte is changed, so the directory is still intact and the tag
            // is found.
            const TableRef t = FindTable(bytes, tables[random.Range(0, 9)]);
            // The cap of 1 << 30 on the length keeps the conversion to int from overflowing.
            for (int k = random.Range(1, 16); k > 0; --k)
                bytes[t.offset +
                      std::size_t(random.Range(0, int(std::min<std::size_t>(t.length, 1 << 30))))] =
                    uint8_t(random.NextUInt());
        } else if (mode == 2) {  // glyph data of the letters drawn below
            const auto [begin, end] = GlyphRange(bytes, random.Range(1, 200));
            // Some glyphs, such as the space, have no data at all; the end > begin test skips
            // them, as there is no byte to hit.
            for (int k = random.Range(1, 6); k > 0 && end > begin; --k)
                bytes[begin + std::size_t(random.Range(0, int(end - begin)))] = uint8_t(random.NextUInt());
        } else {
            // Cuts the file at a random point, leaving tables that the directory still lists
            // partly or wholly beyond the end.
            bytes.resize(std::size_t(random.Range(0, int(bytes.size()))));
        }
        const FontResult r = Font::FromMemory(std::move(bytes), "fuzz.ttf");
        if (!r.IsOk()) {
            EXPECT_EQ(r.Error().rfind("fuzz.ttf: ", 0), 0u);
            // "fuzz.ttf: " is 10 characters long, so more than 11 requires some reason text after
            // the name.
            EXPECT_GT(r.Error().size(), 11u);
            continue;
        }
        ++loaded;
        const Font& font = *r.Value();
        float width = 0;
        // A NaN or an infinity in any term stays non-finite through the rest of the sum, so one
        // check after the loop covers all characters.
        for (char32_t c = 32; c < 256; ++c) width += font.Advance(c, 20) + font.Kerning(c, 'A', 20);
        EXPECT_TRUE(std::isfinite(width));
        // Covers the low glyph numbers that the third kind of damage picks from. The result is
        // ignored because both drawing and refusing are acceptable for damaged data.
        for (int glyph = 0; glyph < std::min(font.GlyphCount(), 200); ++glyph)
            (void)font.RasterizeGlyph(glyph, 20, 256, pixels, bitmap);
    }
    EXPECT_GT(loaded, 50);  // the damage was not all fatal: the glyph and table paths were exercised
}

TEST(TextUtf8, DecodesAndReplacesIllFormedSequences) {
    constexpr char32_t R = TextUtf8::kReplacement;
    struct Case {
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // Worked example: C3 A9 carries the bits 0x03 and 0x29, giving 0x03 * 64 + 0x29 = 0xE9. A
    // sequence that starts well but breaks off gives one replacement, while a byte that cannot
    // follow its lead is judged on its own, hence three for ED A0 80. Some literals are split
    // because a hex escape takes in all hex digits after it: "\x82A" would read as one number.
    const Case cases[] = {
        {"", {}},
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"\x80", {R}},      // stray continuation byte
        {"\xE2\x82", {R}},  // truncated at the end: one replacement
        {"\xE2\x82"
         "A",
         {R, 'A'}},                          // truncated before a letter, which survives
        {"\xC0\xAF", {R, R}},                // overlong lead byte, then a stray byte
        {"\xE0\x80\x80", {R, R, R}},         // overlong three-byte form
        {"\xED\xA0\x80", {R, R, R}},         // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},  // above U+10FFFF
        {"\xF5\xFF", {R, R}},
        {"a\xF0\x9F\x98"
         "b",
         {'a', R, 'b'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        for (std::size_t i = 0; i < c.bytes.size();) {
            const std::size_t before = i;
            decoded.push_back(TextUtf8::Next(c.bytes, i));
            // Next has to move forward on every call, even on bad bytes, or this loop would not
            // end. The fatal assertion stops the test in that case.
            ASSERT_GT(i, before);
            ASSERT_LE(i, c.bytes.size());
        }
        EXPECT_EQ(decoded, c.expected) << "case of " << c.bytes.size() << " bytes";
        // Counting must agree with decoding, replacements included.
        EXPECT_EQ(TextUtf8::CountCodepoints(c.bytes), c.expected.size());
    }
    std::string out;
    // One character for each encoded length, from one to four bytes, to check that Append and Next
    // are inverses.
    for (char32_t cp : {char32_t(0x41), char32_t(0xE9), char32_t(0x20AC), char32_t(0x1F600)}) {
        out.clear();
        TextUtf8::Append(out, cp);
        std::size_t i = 0;
        EXPECT_EQ(TextUtf8::Next(out, i), cp);
        EXPECT_EQ(i, out.size());
    }
    out.clear();
    // A surrogate and a value above U+10FFFF have no UTF-8 form, so each is written as U+FFFD,
    // which is EF BF BD. Two in a row also show that Append adds to the string without clearing
    // it.
    TextUtf8::Append(out, 0xD800);
    TextUtf8::Append(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace lh
