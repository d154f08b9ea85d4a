/*
 * Checks text layout against a separate measurement of the same font and against positions derived
 * from its vertical metrics. Text and settings go into PreferredWidth and PreferredHeight for
 * measuring, or into Layout together with a rectangle, which leaves lines and glyphs in the layout
 * object. BuildQuads then turns the glyphs of the last Layout call into textured corners, so it
 * has to come after Layout. Settings are changed between cases and stay changed until the test
 * ends; each test gets a fresh fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/FontTestSupport.h"

namespace lh {
namespace {

// Vertical metrics of DejaVu Sans (all faces): ascent 1901, descent -483, line gap 0, 2048 units
// per em. At 32 px: ascent 29.703125, descent -7.546875, line height 37.25.
constexpr float kAscent32 = 29.703125f, kDescent32 = -7.546875f, kLine32 = 37.25f;
// Metrics grow in proportion to the size, so these are twice the values at 32.
constexpr float kAscent64 = 59.40625f, kDescent64 = -15.09375f;

class TextLayoutTest : public ::testing::Test {
protected:
    // No font is set in the settings, so the layout falls back to its default face, which the
    // reference measurements here take to be the bold one. Wrapping is off, so a test gets new
    // lines from newlines alone unless it turns wrapping on.
    TextLayoutTest() : bold_("DejaVuSans-Bold.ttf") {
        settings_.fontSize = 32;
        settings_.wrap = false;
    }
    // Rebuilds the text of line k from its glyph range. Code points are narrowed to char, so this
    // suits ASCII text. Glyphs that a wrap removed lie outside the ranges and do not appear.
    std::string Line(const TextLayout& layout, std::size_t k) const {
        std::string s;
        const TextLine& line = layout.Lines()[k];
        for (uint32_t j = line.firstGlyph; j < line.firstGlyph + line.glyphCount; ++j)
            s += char(layout.Glyphs()[j].codepoint);
        return s;
    }
    test::ReferenceFont bold_;
    TextLayoutSettings settings_;
    TextLayout layout_;
};

TEST_F(TextLayoutTest, PreferredWidthIsTheSumOfAdvancesAndKerning) {
    const std::string samples[] = {"i", "ii", "AV", "To be, or not", "Hello, World!", "LT Ya r."};
    for (const std::string& s : samples)
        EXPECT_NEAR(layout_.PreferredWidth(s, settings_), bold_.Width(s, 32), 1e-3f) << s;
    // ii = 2 i + the pair's kerning; AV is narrower than A and V apart because it is kerned.
    const float i = layout_.PreferredWidth("i", settings_);
    EXPECT_NEAR(layout_.PreferredWidth("ii", settings_), 2 * i + bold_.Kerning('i', 'i', 32), 1e-4f);
    // The margin of 0.5 makes sure that kerning causes the difference and not float rounding.
    EXPECT_LT(layout_.PreferredWidth("AV", settings_),
              layout_.PreferredWidth("A", settings_) + layout_.PreferredWidth("V", settings_) - 0.5f);

    // Grows with every character.
    const std::string text = "The quick brown fox";
    float previous = 0;
    for (std::size_t n = 1; n <= text.size(); ++n) {
        const float w = layout_.PreferredWidth(text.substr(0, n), settings_);
        EXPECT_GT(w, previous) << n;
        previous = w;
    }

    // Tags take no room, kerning carries across a colour change, sizes scale their run.
    EXPECT_NEAR(layout_.PreferredWidth("<color=red>A</color>V", settings_), bold_.Width("AV", 32), 1e-3f);
    // There is no kerning term between "a" and "b" here, because the size changes between them.
    // The colour change above keeps the size, and there the pair is still kerned.
    EXPECT_NEAR(layout_.PreferredWidth("a<size=64>bc</size>", settings_),
                bold_.Advance('a', 32) + bold_.Width("bc", 64), 1e-3f);
    // The widest line, whatever its position; a carriage return takes no room.
    EXPECT_NEAR(layout_.PreferredWidth("AV\r\nHello\nx", settings_), bold_.Width("Hello", 32), 1e-3f);
    // A tab is as wide as four spaces. It is kerned as a single space would be, once against each
    // neighbour, not four times.
    EXPECT_NEAR(layout_.PreferredWidth("a\tb", settings_),
                bold_.Advance('a', 32) + 4 * bold_.Advance(' ', 32) + bold_.Advance('b', 32) +
                    bold_.Kerning('a', ' ', 32) + bold_.Kerning(' ', 'b', 32),
                1e-3f);
    EXPECT_EQ(layout_.PreferredWidth("", settings_), 0.0f);
    EXPECT_EQ(layout_.PreferredWidth("<b></b>", settings_), 0.0f);
    // With tags off they are ordinary characters.
    settings_.richText = false;
    EXPECT_NEAR(layout_.PreferredWidth("<b>x</b>", settings_), bold_.Width("<b>x</b>", 32), 1e-3f);
    // A font size of 0 gives no width and is not an error.
    settings_.fontSize = 0;
    EXPECT_EQ(layout_.PreferredWidth("abc", settings_), 0.0f);
}

TEST_F(TextLayoutTest, HeightRunsFromFirstAscentToLastDescent) {
    struct Case {
        std::string text;
        float lineSpacing;
        float height;
        std::size_t lines;
    };
    // The height is the first ascent, the steps between baselines, and the last descent. Three
    // lines at spacing 1.5 give 37.25 + 2 * 55.875 = 149. With mixed sizes a step is the upper
    // line's largest descent plus the lower line's ascent: 15.09375 + 29.703125 = 44.796875 from a
    // 64 line to a 32 line. An empty line takes its size from the style in force at its newline.
    const Case cases[] = {
        {"", 1, 0, 0},
        {"Hg", 1, kAscent32 - kDescent32, 1},
        {"a\nb\nc", 1.5f, kAscent32 - kDescent32 + 2 * kLine32 * 1.5f, 3},
        {"a\n", 1, kAscent32 - kDescent32 + kLine32, 2},  // a trailing newline opens an empty line
        {"x<size=64>Y</size>\nz", 1, kAscent64 + (-kDescent64 + kAscent32) - kDescent32, 2},
        {"<size=64>\n</size>z", 1, kAscent64 + (-kDescent64 + kAscent32) - kDescent32,
         2},  // empty line at 64
    };
    for (const Case& c : cases) {
        settings_.lineSpacing = c.lineSpacing;
        EXPECT_NEAR(layout_.PreferredHeight(c.text, settings_), c.height, 1e-3f) << c.text;
        // The measured height and the height after a real layout have to agree, so both are
        // checked against the same number.
        layout_.Layout(c.text, settings_, Rect(0, 0, 500, 500));
        EXPECT_NEAR(layout_.Height(), c.height, 1e-3f) << c.text;
        ASSERT_EQ(layout_.Lines().size(), c.lines) << c.text;
    }
    settings_.lineSpacing = 1.5f;
    layout_.Layout("a\nb\nc", settings_, Rect(0, 0, 500, 500));
    // y points up, so an earlier line has the larger baseline and the difference is positive.
    EXPECT_NEAR(layout_.Lines()[0].baseline - layout_.Lines()[1].baseline, kLine32 * 1.5f, 1e-4f);
    EXPECT_NEAR(layout_.Lines()[1].baseline - layout_.Lines()[2].baseline, kLine32 * 1.5f, 1e-4f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockAndEachLineInTheRectangle) {
    // Rectangle x 10..310, y 20..120; one line "Hi" of width W, 37.25 tall.
    const Rect rect(10, 20, 300, 100);
    const float w = bold_.Width("Hi", 32);
    const float left = 10, center = 10 + (300 - w) / 2, right = 310 - w;
    // The top edge is 120 and the first baseline lies one ascent below it. For the middle, half
    // the block height of 18.625 is added to the centre at 70 before the ascent comes off. For the
    // bottom, the baseline is raised by the descent, which is negative.
    const float upper = 120 - kAscent32;                                 // 90.296875
    const float middle = 70 + (kAscent32 - kDescent32) / 2 - kAscent32;  // 58.921875
    const float lower = 20 - kDescent32;                                 // 27.546875
    const struct {
        TextAlignment alignment;
        float x, baseline;
    } cases[] = {
        {TextAlignment::UpperLeft, left, upper},       {TextAlignment::UpperCenter, center, upper},
        {TextAlignment::UpperRight, right, upper},     {TextAlignment::MiddleLeft, left, middle},
        {TextAlignment::MiddleCenter, center, middle}, {TextAlignment::MiddleRight, right, middle},
        {TextAlignment::LowerLeft, left, lower},       {TextAlignment::LowerCenter, center, lower},
        {TextAlignment::LowerRight, right, lower},
    };
    for (const auto& c : cases) {
        settings_.alignment = c.alignment;
        layout_.Layout("Hi", settings_, rect);
        ASSERT_EQ(layout_.Lines().size(), 1u);
        // The glyph's x is the pen position and not the left edge of its ink, so left alignment
        // gives exactly the rectangle's edge.
        EXPECT_NEAR(layout_.Glyphs()[0].x, c.x, 1e-3f) << int(c.alignment);
        EXPECT_NEAR(layout_.Glyphs()[0].baseline, c.baseline, 1e-3f) << int(c.alignment);
        EXPECT_NEAR(layout_.Glyphs()[1].x, c.x + bold_.Advance('H', 32) + bold_.Kerning('H', 'i', 32), 1e-3f);
    }
    // These compare the formulas above with numbers worked out by hand, so a wrong constant cannot
    // cancel out on both sides.
    EXPECT_NEAR(upper, 90.296875f, 1e-5f);
    EXPECT_NEAR(middle, 58.921875f, 1e-5f);
    EXPECT_NEAR(lower, 27.546875f, 1e-5f);
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesOrInsideWordsTooLongForALine) {
    const FontResult mono = Font::Load(std::string(test::kDejaVuDirectory) + "DejaVuSansMono.ttf");
    ASSERT_TRUE(mono.IsOk()) << mono.Error();
    settings_.font = mono.Value();
    settings_.wrap = true;
    // With one advance for each character, a rectangle width can be given in characters. A width
    // of 7.5 has room for seven of them and leaves a clear margin on both sides.
    const float a = 1233 * 32 / 2048.0f;  // every advance of the monospaced face: 19.265625
    ASSERT_NEAR(layout_.PreferredWidth("abc de", settings_), 6 * a, 1e-4f);
    struct Case {
        std::string text;
        float widthInCharacters;
        std::vector<std::string> lines;
    };
    // A break at a space is preferred. A word is split when it is wider than a whole line, and
    // then it starts on a line of its own: "bbbbbb" does not fill up the line after "aa". Newlines
    // still count, so two in a row leave an empty line.
    const Case cases[] = {
        {"aaa bbb ccc", 7.5f, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 7.0f, {"aaa bbb", "ccc"}},  // exactly as wide as the line: still fits
        {"aaa bbb ccc", 3.5f, {"aaa", "bbb", "ccc"}},
        {"abcdefghij", 4.5f, {"abcd", "efgh", "ij"}},
        {"aa   bb", 4.5f, {"aa", "bb"}},  // the whole run of spaces goes at the break
        {"aa bbbbbb", 4.5f, {"aa", "bbbb", "bb"}},
        {"ab\n\ncd ef", 2.5f, {"ab", "", "cd", "ef"}},
        {"abc", 0.0f, {"a", "b", "c"}},  // no room at all: one character per line, never none
    };
    for (const Case& c : cases) {
        layout_.Layout(c.text, settings_, Rect(0, 0, c.widthInCharacters * a, 400));
        std::vector<std::string> lines;
        for (std::size_t k = 0; k < layout_.Lines().size(); ++k) lines.push_back(Line(layout_, k));
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.widthInCharacters;
        // A line's width covers the glyphs it holds and nothing else. A space removed at the break
        // must not widen it, or centring and right alignment would be off.
        for (const TextLine& line : layout_.Lines())
            EXPECT_NEAR(line.width, a * float(line.glyphCount), 1e-3f);
    }
    // The spaces a wrap swallowed belong to no line.
    layout_.Layout("aaa bbb ccc", settings_, Rect(0, 0, 7.5f * a, 400));
    // Removed spaces keep their place in the glyph list, so indices still match the visible
    // characters. Index 7 is the space before "ccc", and index 8 is its first letter.
    EXPECT_EQ(layout_.Glyphs()[7].line, TextLayout::kNoLine);
    EXPECT_EQ(layout_.Glyphs()[8].line, 1u);
    // Centred wrapped lines: each is centred on its own width.
    settings_.alignment = TextAlignment::MiddleCenter;
    layout_.Layout("aaa bbb ccc", settings_, Rect(0, 0, 7.5f * a, 400));
    // The lines are 7 and 3 characters wide in a width of 7.5, which leaves (7.5 - 7) / 2 = 0.25
    // and (7.5 - 3) / 2 = 2.25 on the left.
    EXPECT_NEAR(layout_.Lines()[0].x, 0.25f * a, 1e-3f);
    EXPECT_NEAR(layout_.Lines()[1].x, 2.25f * a, 1e-3f);
    EXPECT_NEAR(layout_.Width(), 7 * a, 1e-3f);
    // Wrapping off: one line however narrow the rectangle.
    settings_.wrap = false;
    layout_.Layout("aaa bbb ccc", settings_, Rect(0, 0, 3.5f * a, 400));
    EXPECT_EQ(layout_.Lines().size(), 1u);
}

TEST_F(TextLayoutTest, ARectangleAsWideAsThePreferredWidthHoldsTheTextOnOneLine) {
    settings_.wrap = true;
    for (const char* text : {"To be, or not", "AVATAR WAVE", "<size=41>Te</size>xt <b>with</b> kerning"}) {
        // Measuring and wrapping have to add up the same widths in the same way. A tiny rounding
        // difference between them would push the last word of an exactly fitting text to a second
        // line.
        const float w = layout_.PreferredWidth(text, settings_);
        layout_.Layout(text, settings_, Rect(0, 0, w, 100));
        EXPECT_EQ(layout_.Lines().size(), 1u) << text;
        EXPECT_FLOAT_EQ(layout_.Width(), w);
        // One unit less no longer fits. Each text has a space to break at, so the result is two
        // lines and not a split word.
        layout_.Layout(text, settings_, Rect(0, 0, w - 1, 100));
        EXPECT_EQ(layout_.Lines().size(), 2u) << text;
    }
}

TEST_F(TextLayoutTest, QuadsCoverEachGlyphsBitmapInTheAtlas) {
    GlyphAtlas atlas(512, 4);
    // The half alpha shows below how the overall colour combines with the alpha of a tag.
    settings_.color = Color(1, 1, 1, 0.5f);
    layout_.Layout("<color=#FF0000>H</color>i<color=#00FF0080>g</color> ", settings_, Rect(0, 0, 300, 100));
    const std::vector<GlyphQuad>& quads = layout_.BuildQuads(atlas);
    ASSERT_EQ(quads.size(), 3u);  // the space has no ink
    const char letters[] = {'H', 'i', 'g'};
    for (int k = 0; k < 3; ++k) {
        const LaidOutGlyph& g = layout_.Glyphs()[std::size_t(k)];
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y down from the baseline
        const float scale = bold_.Scale(32);
        // The bitmap box comes straight from the font library, in whole pixels with y pointing
        // down. That is why y1 gives the lower edge of the quad and y0 the upper one.
        stbtt_GetCodepointBitmapBox(&bold_.Info(), letters[k], scale, scale, &x0, &y0, &x1, &y1);
        const GlyphQuad& q = quads[std::size_t(k)];
        EXPECT_NEAR(q.corners[0].x, g.x + float(x0), 1e-4f);
        EXPECT_NEAR(q.corners[0].y, g.baseline - float(y1), 1e-4f);
        EXPECT_NEAR(q.corners[2].x, g.x + float(x1), 1e-4f);
        EXPECT_NEAR(q.corners[2].y, g.baseline - float(y0), 1e-4f);
        // The corners run from lower left to lower right, upper right and upper left, so the other
        // two follow from corners 0 and 2.
        EXPECT_EQ(q.corners[1], Vector2(q.corners[2].x, q.corners[0].y));
        EXPECT_EQ(q.corners[3], Vector2(q.corners[0].x, q.corners[2].y));
        // Asking the atlas for the same font, letter and pixel size gives the entry the quad has
        // to point at.
        const AtlasGlyph& e = atlas.GetCodepoint(*g.font, letters[k], 32);
        EXPECT_EQ(q.page, e.page);
        EXPECT_EQ(q.u0, e.u0);
        EXPECT_EQ(q.v1, e.v1);
    }
    // The alpha of a tag is multiplied by that of the settings, so fading the whole text also
    // fades its coloured parts. A colour tag without alpha counts as opaque and ends at 0.5.
    EXPECT_TRUE(Color::Approximately(quads[0].color, Color(1, 0, 0, 0.5f)));
    EXPECT_TRUE(Color::Approximately(quads[1].color, Color(1, 1, 1, 0.5f)));
    EXPECT_TRUE(
        Color::Approximately(quads[2].color, Color(0, 1, 0, 128 / 255.0f * 0.5f)));  // tag alpha, faded

    // At raster scale 2 the bitmaps are drawn at 64 px but the quads keep their size in UI units.
    const std::size_t entries = atlas.EntryCount();
    // The width is copied first, because quads refers to a list that the next BuildQuads call may
    // fill again.
    const float width1 = quads[0].corners[1].x - quads[0].corners[0].x;
    layout_.BuildQuads(atlas, 2);
    // Bitmaps of another pixel size are separate entries, so the atlas has to grow.
    EXPECT_GT(atlas.EntryCount(), entries);
    // The box is rounded to whole pixels at 64 rather than at 32, so the width may differ by a
    // fraction of a unit.
    EXPECT_NEAR(layout_.Quads()[0].corners[1].x - layout_.Quads()[0].corners[0].x, width1, 1.0f);
}

TEST_F(TextLayoutTest, StyleTagsPickTheFacesAndSynthesiseMissingItalics) {
    GlyphAtlas atlas;
    const FontResult regular = Font::Builtin(FontStyle::Regular),
                     italic = Font::Builtin(FontStyle::BoldItalic);
    ASSERT_TRUE(regular.IsOk() && italic.IsOk());
    const test::ReferenceFont regularRef("DejaVuSans.ttf");

    // Only a base face: <i> slants it by the synthetic shear.
    layout_.Layout("<i>l</i>", settings_, Rect(0, 0, 100, 100));
    ASSERT_EQ(layout_.Glyphs().size(), 1u);
    EXPECT_FLOAT_EQ(layout_.Glyphs()[0].slant, TextLayout::kSyntheticSlant);
    // The quad is copied out of the returned list, so later calls cannot change it.
    const GlyphQuad q = layout_.BuildQuads(atlas)[0];
    const float base = layout_.Glyphs()[0].baseline;
    // The upper edge is shifted right against the lower one by 0.2 of the quad's height. The
    // second check finds the same shift on the right side, so the quad leans without getting
    // wider.
    EXPECT_NEAR(q.corners[3].x - q.corners[0].x, 0.2f * (q.corners[3].y - q.corners[0].y), 1e-4f);
    EXPECT_NEAR(q.corners[2].x - q.corners[1].x, 0.2f * (q.corners[2].y - q.corners[1].y), 1e-4f);
    EXPECT_GT(q.corners[3].y, base);

    // Faces given: each style uses its own, unslanted.
    settings_.font = regular.Value();
    settings_.boldFont = Font::Default().Value();
    settings_.italicFont = italic.Value();
    layout_.Layout("A<b>A</b><i>A</i>", settings_, Rect(0, 0, 300, 100));
    ASSERT_EQ(layout_.Glyphs().size(), 3u);
    EXPECT_EQ(layout_.Glyphs()[0].font, regular.Value().get());
    EXPECT_EQ(layout_.Glyphs()[1].font, settings_.boldFont.get());
    EXPECT_EQ(layout_.Glyphs()[2].font, italic.Value().get());
    // A real italic face is already slanted, so the synthetic shear must not be added to it.
    EXPECT_FLOAT_EQ(layout_.Glyphs()[2].slant, 0.0f);
    EXPECT_NEAR(layout_.Glyphs()[0].advance, regularRef.Advance('A', 32), 1e-4f);
    EXPECT_NEAR(layout_.Glyphs()[1].advance, bold_.Advance('A', 32), 1e-4f);
    // No kerning across a change of face.
    EXPECT_NEAR(layout_.Glyphs()[1].x, layout_.Glyphs()[0].x + regularRef.Advance('A', 32), 1e-4f);
}

}  // namespace
}  // namespace lh
